/*
 * Exercises HttpRequest, HttpClientRequest and WebFetch against loopback servers, or against a
 * scripted transport where real timeouts would be slow. A typical test adds handlers, starts its
 * server, builds the URL, sends, and calls Settle before it looks at the outcome. Settle works in
 * two halves: the client finishes the transfers, then a world frame hands the results to the
 * requests. HttpClient and Application keep process-wide state, so the fixture resets them around
 * each test.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"
#include "platform/http/http_client_request.h"
#include "platform/http/http_request.h"
#include "platform/http/http_test_server.h"
#include "platform/http/web_fetch.h"

namespace Engine {
namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // The body runs after the world member is built, so this reset happens with a world in place.
  HttpClientTest() { HttpClient::Reset(); }
  // Runs before the world member is destroyed. Application is reset too because TrustServer
  // replaces its facts for the whole process.
  ~HttpClientTest() override {
    HttpClient::Reset();
    Application::Reset();
  }

  // Drives the transfers, then one frame delivers what finished.
  void Settle() {
    HttpClient::Settle(10.0);
    world.Step();
  }

  // Starts from default facts rather than the present ones, so it sets the certificate setting and
  // keeps nothing set earlier. The server must be an HTTPS one, as a plain server has an empty
  // certificate path.
  void TrustServer(const HttpTesting::TestServer& server) {
    ApplicationFacts facts;
    facts.settings["HTTP_CA_FILE"] = server.certificateFile().string();
    Application::SetFacts(facts);
  }

  TestWorld world;
};

TEST_F(HttpClientTest, HttpsRequestReachesATrustedServer) {
  HttpTesting::TestServer server(world.dataFolder() / "tls");
  server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("你好", "text/plain; charset=utf-8");
  });
  // Start must come before url(): the port is chosen when the server binds, and until then url()
  // would give port 0.
  server.Start();
  TrustServer(server);
  auto request = HttpRequest::Get(server.url("/hello"));
  request.Send();
  // Sending alone never completes a request; its state changes when a frame delivers the result.
  EXPECT_FALSE(request.isDone());
  Settle();
  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), HttpRequest::Result::Success);
  EXPECT_EQ(request.responseCode(), 200);
  EXPECT_EQ(request.downloadHandler().text(), "你好");
}

// Uses the same kind of self-signed server as the test above but leaves out TrustServer, so the
// handshake fails and no status arrives.
TEST_F(HttpClientTest, UntrustedCertificateIsAConnectionError) {
  HttpTesting::TestServer server(world.dataFolder() / "tls");
  server.server().Get(
      "/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  server.Start();
  auto request = HttpRequest::Get(server.url("/x"));
  request.Send();
  Settle();
  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), HttpRequest::Result::ConnectionError);
}

TEST_F(HttpClientTest, StatusFrom400IsAProtocolErrorWithItsBody) {
  HttpTesting::TestServer server;
  server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("nope", "text/plain");
  });
  server.Start();
  auto request = HttpRequest::Get(server.url("/missing"));
  request.Send();
  Settle();
  EXPECT_EQ(request.result(), HttpRequest::Result::ProtocolError);
  EXPECT_EQ(request.responseCode(), 404);
  // The client composes this text itself from status 404 and the reason, after a fixed "HTTP/1.1 "
  // prefix.
  EXPECT_EQ(request.error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request.downloadHandler().text(), "nope");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpokenAlsoAfterRedirects) {
  HttpTesting::TestServer server;
  server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  // Captures the server by reference because its port is unknown here; url() runs when the request
  // is served, after Start.
  server.server().Get("/to-http", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(server.url("/plain"));
  });
  server.server().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("plain", "text/plain");
  });
  server.Start();
  // The first URL is refused as given, the second only once the server's redirect points to a
  // file. Both must end without body bytes.
  for (const std::string& url : {std::string("file:///etc/passwd"), server.url("/to-file")}) {
    auto request = HttpRequest::Get(url);
    request.Send();
    Settle();
    EXPECT_EQ(request.result(), HttpRequest::Result::ConnectionError) << url;
    EXPECT_TRUE(request.downloadHandler().data.empty()) << url;
  }
  auto followed = HttpRequest::Get(server.url("/to-http"));
  followed.Send();
  Settle();
  EXPECT_EQ(followed.downloadHandler().text(), "plain");

  // A client request limited to https refuses the plain redirect target.
  std::optional<HttpRequestState> state;
  // The optional stays empty until the callback runs, so the comparison below also fails if no
  // callback came.
  auto strict = HttpClientRequest::Create(
      server.url("/to-http"), [&](HttpClientRequest& r, const HttpClientResponse*) { state = r.State(); });
  strict->HttpsOnly = true;
  strict->Send();
  Settle();
  EXPECT_EQ(state, HttpRequestState::Error);
}

TEST_F(HttpClientTest, HeaderWithLineBreakOrNulIsRefusedBeforeSending) {
  auto request = HttpRequest::Get("http://127.0.0.1:1/");
  // The explicit length 3 keeps the NUL inside the string; without it the constructor would stop
  // there and yield the harmless "a".
  for (std::string bad : {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3)}) {
    EXPECT_THROW(request.SetRequestHeader("X-Test", bad), ArgumentError);
    EXPECT_THROW(request.SetRequestHeader(bad, "v"), ArgumentError);
  }
  EXPECT_THROW(request.SetRequestHeader("", "v"), ArgumentError);
  // The checks throw before the header is appended, so seven refused calls leave the list empty.
  // Send is not called, hence nothing is in flight.
  EXPECT_TRUE(request.headers().empty());
  EXPECT_EQ(HttpClient::InFlight(), 0u);
}

TEST_F(HttpClientTest, DestroyingARequestAbortsItsTransfer) {
  HttpTesting::TestServer server;
  server.server().Get(
      "/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  server.Start();
  {
    auto request = HttpRequest::Get(server.url("/x"));
    request.Send();
    EXPECT_EQ(HttpClient::InFlight(), 1u);
  }
  // The count drops from 1 to 0 as the block ends, without a frame in between. The Settle that
  // follows gives a leftover completion the chance to run while the request is gone.
  EXPECT_EQ(HttpClient::InFlight(), 0u);
  Settle();
}

TEST_F(HttpClientTest, SimpleFetchGivesTextOrError) {
  HttpTesting::TestServer server;
  server.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"a\":1}", "application/json");
  });
  server.Start();
  WebFetch fetch(server.url("/json"));
  // Aims at a port where no server is expected to listen, so this fetch ends with an error text
  // and no body.
  WebFetch refused("http://127.0.0.1:1/json");
  Settle();
  ASSERT_TRUE(fetch.isDone());
  EXPECT_EQ(fetch.text(), "{\"a\":1}");
  EXPECT_EQ(fetch.error(), "");
  ASSERT_TRUE(refused.isDone());
  EXPECT_EQ(refused.text(), "");
  EXPECT_NE(refused.error(), "");
}

// Walks HttpClientRequest through its final states without a network: the transport answers by
// URL, and a URL without an answer gives Error. The status 503 still counts as Finished here,
// whereas HttpRequest turns 400 and above into ProtocolError.
TEST_F(HttpClientTest, ScriptedTransportGivesEveryFinalState) {
  auto transport = std::make_shared<ScriptedTransport>();
  HttpTransferResult ok;
  ok.outcome = HttpOutcome::Completed;
  ok.status = 503;
  ok.reason = "Service Unavailable";
  ok.body = {'b', 'u', 's', 'y'};
  transport->Answer("https://a/finished", ok);
  HttpTransferResult timedOut;
  timedOut.outcome = HttpOutcome::TimedOut;
  transport->Answer("https://a/timeout", timedOut);
  HttpTransferResult connect;
  connect.outcome = HttpOutcome::ConnectionTimedOut;
  transport->Answer("https://a/connect", connect);
  // The transport must be in place before the first Send. The test keeps its own pointer to read
  // the recorded requests at the end.
  HttpClient::SetTransport(transport);

  struct Case {
    std::string url;
    bool abort;
    HttpRequestState state;
  };
  const Case cases[] = {
      {"https://a/finished", false, HttpRequestState::Finished},
      {"https://a/unscripted", false, HttpRequestState::Error},
      {"https://a/timeout", false, HttpRequestState::TimedOut},
      {"https://a/connect", false, HttpRequestState::ConnectionTimedOut},
      {"https://a/finished", true, HttpRequestState::Aborted},
  };
  for (const Case& c : cases) {
    int calls = 0;
    std::optional<HttpRequestState> state;
    std::string body;
    auto request =
        HttpClientRequest::Create(c.url, [&](HttpClientRequest& r, const HttpClientResponse* response) {
          ++calls;
          state = r.State();
          if (response) body = response->DataAsText() + "/" + response->Message;
        });
    request->Timeout = 300;
    request->Send();
    if (c.abort) request->Abort();
    // Neither Send nor Abort may call back directly, so the caller never re-enters its own code;
    // the callback waits for a frame.
    EXPECT_EQ(calls, 0) << c.url;
    // Two frames instead of one also show that the callback is not repeated.
    world.Step(2);
    EXPECT_EQ(calls, 1) << c.url;
    EXPECT_EQ(state, c.state) << c.url;
    if (c.state == HttpRequestState::Finished) {
      EXPECT_EQ(body, "busy/Service Unavailable");
    }
    if (c.state == HttpRequestState::Error) {
      EXPECT_TRUE(request->Exception().has_value());
    }
  }
  auto requests = transport->Requests();
  // One request per case: the aborted one is recorded as well, since Abort follows its Send.
  ASSERT_EQ(requests.size(), 5u);
  for (const auto& r : requests) EXPECT_EQ(r.timeoutSeconds, 300.0);
}

TEST_F(HttpClientTest, StalledServerTimesOutAfterTheConnectionStood) {
  // These three are declared before the server so that they outlive it; its handler uses them from
  // another thread.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  HttpTesting::TestServer server;
  server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex);
    // The predicate covers a spurious wake-up and a release that comes before the handler starts
    // waiting.
    released.wait(lock, [&] { return release; });
    res.set_content("late", "text/plain");
  });
  server.Start();
  std::optional<HttpRequestState> state;
  auto request = HttpClientRequest::Create(
      server.url("/stall"), [&](HttpClientRequest& r, const HttpClientResponse*) { state = r.State(); });
  request->Timeout = 0.3;
  request->Send();
  Settle();
  {
    // The handler is released before the scope ends, because the server's destructor joins its
    // thread and would hang on a handler still waiting.
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  // The server accepted the connection and then kept silent for 0.3 seconds, so the state is
  // TimedOut and not ConnectionTimedOut.
  EXPECT_EQ(state, HttpRequestState::TimedOut);
}

TEST_F(HttpClientTest, CompletionsArriveInTheFrameAfterSettling) {
  HttpTesting::TestServer server;
  server.server().Get(
      "/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  server.Start();
  auto request = HttpRequest::Get(server.url("/x"));
  request.Send();
  // Calls only the first half of the fixture's Settle, to show that a finished transfer stays
  // invisible until the world steps.
  HttpClient::Settle(10.0);
  EXPECT_FALSE(request.isDone());
  world.Step();
  EXPECT_TRUE(request.isDone());
}

}  // namespace
}  // namespace Engine
