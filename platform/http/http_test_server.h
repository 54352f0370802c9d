// Test support: an HTTP or HTTPS server of cpp-httplib on 127.0.0.1 and an ephemeral port,
// serving from its own thread. The HTTPS form makes a self-signed certificate for the IP
// 127.0.0.1 in the given folder; point "HTTP_CA_FILE" at certificateFile() to trust it.
// Link the test with PkgConfig::HTTPLIB and OpenSSL.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace Engine::HttpTesting {

// Writes cert.pem and key.pem (P-256, valid for a day, subject alternative name IP 127.0.0.1).
inline void MakeCertificate(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) throw std::runtime_error("cannot make a test key");
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  const char* extensions[][2] = {{"subjectAltName", "IP:127.0.0.1"},
                                 {"basicConstraints", "critical,CA:TRUE"}};
  for (const auto& [extName, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf(nullptr, &ctx, extName, value);
    if (!ext) throw std::runtime_error("cannot make a test certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(cert, key, EVP_sha256());
  FILE* certOut = std::fopen((folder / "cert.pem").c_str(), "wb");
  FILE* keyOut = std::fopen((folder / "key.pem").c_str(), "wb");
  if (!certOut || !keyOut) throw std::runtime_error("cannot write the test certificate");
  PEM_write_X509(certOut, cert);
  PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(certOut);
  std::fclose(keyOut);
  X509_free(cert);
  EVP_PKEY_free(key);
}

class TestServer {
 public:
  // Plain HTTP when certificateFolder is empty; HTTPS with a fresh certificate otherwise.
  explicit TestServer(const std::filesystem::path& certificateFolder = {}) {
    if (certificateFolder.empty()) {
      server_ = std::make_unique<httplib::Server>();
      scheme_ = "http";
    } else {
      MakeCertificate(certificateFolder);
      certificate_ = certificateFolder / "cert.pem";
      server_ =
          std::make_unique<httplib::SSLServer>(certificate_.c_str(), (certificateFolder / "key.pem").c_str());
      scheme_ = "https";
    }
    // One request per connection: a kept-alive connection would hold Stop for its time-out.
    server_->set_keep_alive_max_count(1);
  }
  ~TestServer() { Stop(); }

  httplib::Server& server() { return *server_; }

  // Binds (connections queue from here on) and serves from a thread. Add handlers first.
  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a test server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
  }
  void Stop() {
    if (thread_.joinable()) {
      // stop() only reaches a server that listens; the thread gets there right after Start.
      while (!server_->is_running()) std::this_thread::yield();
      server_->stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  // "127.0.0.1:port", the host part of a URL.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return scheme_ + "://" + host() + path; }
  const std::filesystem::path& certificateFile() const { return certificate_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::filesystem::path certificate_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace Engine::HttpTesting
