/*
 * Drives WebRequest against a local HTTP server, and once against a scripted transport, checking
 * what was sent and what the callbacks received. The fixture's handler records each request in
 * seen and chooses the answer by path. A typical test starts requests, calls Settle so that
 * transfers end and the waiting routines run, then reads Requests and the variables its callbacks
 * captured. Those captures are by reference, so they must outlive the Settle call.
 */
#include "host/web_request.h"

#include <gtest/gtest.h>

#include <mutex>

#include "host/host_test_fixture.h"
#include "platform/engine/errors.h"
#include "platform/engine/world.h"
#include "platform/http/http_client.h"
#include "platform/http/http_test_server.h"

namespace HostTesting {
namespace {

using Dictionary = WebRequest::Dictionary;

struct Seen {
  std::string method;
  std::string target;
  std::string body;
  std::string session;  // the X-Session header, "-" when absent
};

class WebRequestTest : public HostTest {
 protected:
  WebRequestTest() {
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      // httplib runs handlers on its own threads while the test thread reads seen, so both sides
      // take this mutex.
      std::lock_guard lock(mutex);
      // The target keeps the query as it was sent, still escaped, whereas path has no query; tests
      // compare the one and the branches below use the other.
      std::string target = req.target;
      seen.push_back(Seen{req.method, target, req.body,
                          req.has_header("X-Session") ? req.get_header_value("X-Session") : "-"});
      // A success without a body, to tell empty text apart from no text.
      if (req.path == "/empty") {
        res.status = 204;
        return;
      }
      if (req.path == "/missing") {
        res.status = 404;
        res.set_content("not here", "text/plain");
        return;
      }
      if (req.path == "/to-file") {
        // The redirect leaves HTTP for a file URL; the results test expects a failure from it, not
        // file contents.
        res.set_redirect("file:///etc/hostname");
        return;
      }
      // Echoing the body shows what arrived: a GET yields "ok:" and a PUT of "raw" yields
      // "ok:raw".
      res.set_content("ok:" + req.body, "text/plain");
    };
    server.server().Get(".*", record);
    server.server().Post(".*", record);
    server.server().Put(".*", record);
    server.Start();
    // The static calls find their instance through this component; without it they would send
    // nothing.
    Engine::GameObject::Create("WebRequest")->AddComponent<WebRequest>();
  }

  // Returns a copy made under the lock, so a test can index and reorder it while the handler may
  // still be adding entries.
  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex);
    return seen;
  }

  // Two stages are needed: the transfers finish first, then a world step lets the waiting routines
  // notice and call their handlers.
  void Settle() {
    Engine::HttpClient::Settle(10.0);
    world.Step();
  }

  std::string Url(const std::string& path) { return server.url(path); }

  Engine::HttpTesting::TestServer server;
  std::mutex mutex;
  std::vector<Seen> seen;
};

TEST_F(WebRequestTest, QueryIsBuiltInOrderAndEscaped) {
  struct Case {
    std::optional<Dictionary> parameters;
    std::string target;
  };
  // The first two rows hold the same pairs in opposite order, so sorting by key would fail one of
  // them. The last has a space, "&" and "=" turned into %20, %26 and %3D, while "-._~" passes
  // unchanged.
  const Case cases[] = {
      {Dictionary{{"a", "1"}, {"b", "2"}}, "/q?a=1&b=2"},
      {Dictionary{{"b", "2"}, {"a", "1"}}, "/q?b=2&a=1"},
      {Dictionary{}, "/q?"},
      {std::nullopt, "/q"},
      {Dictionary{{"k", "a b&c"}, {"-._~", "x=y"}}, "/q?k=a%20b%26c&-._~=x%3Dy"},
  };
  for (const Case& c : cases) {
    // Checked twice, as a plain string and as the target the server received, so a later change of
    // the URL by the transport would show too.
    EXPECT_EQ(WebRequest::JointParametersWithUrl("/q", c.parameters), c.target);
    WebRequest::Get(Url("/q"), c.parameters, nullptr);
    Settle();
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests().back().target, c.target);
  }
  EXPECT_EQ(Requests().size(), 5u);  // an absent callback still sends
}

TEST_F(WebRequestTest, PostSendsFieldsAndHeadersInOrderPutSendsNoHeaders) {
  auto transport = std::make_shared<Engine::ScriptedTransport>();
  Engine::HttpClient::SetTransport(transport);
  // Deliberately not alphabetical: a sorted container would put A-First in front and break the
  // header comparisons.
  Dictionary header{{"X-Session", "s1"}, {"Accept", "text/plain"}, {"A-First", "z"}};
  WebRequest::Get("https://h/g", Dictionary{{"a", "1"}}, header, nullptr);
  WebRequest::Post("https://h/p", Dictionary{{"y", "2"}, {"x", "a b"}}, header, nullptr);
  WebRequest::Put("https://h/u", {1, 2, 3}, nullptr);
  // Read without Settle: the requests have reached the transport by the time the static calls
  // return.
  auto sent = transport->Requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].headers, header);
  EXPECT_EQ(sent[1].method, "POST");
  EXPECT_EQ(sent[1].headers, header);
  // Form fields write a space as "+", unlike the query of a GET, which uses %20.
  EXPECT_EQ(std::string(sent[1].body.begin(), sent[1].body.end()), "y=2&x=a+b");
  EXPECT_EQ(sent[2].method, "PUT");
  EXPECT_TRUE(sent[2].headers.empty());
  EXPECT_EQ(sent[2].body, (std::vector<uint8_t>{1, 2, 3}));

  // The same on the wire.
  Engine::HttpClient::SetTransport(nullptr);
  std::vector<std::optional<std::string>> results;
  auto keep = [&](const std::optional<std::string>& text) { results.push_back(text); };
  WebRequest::Post(Url("/p"), Dictionary{{"y", "2"}, {"x", "a b"}}, header, keep);
  WebRequest::Put(Url("/u"), {'r', 'a', 'w'}, keep);
  Settle();
  auto wire = Requests();
  ASSERT_EQ(wire.size(), 2u);
  // Both were in flight together; the server may have seen them in either order.
  if (wire[0].method != "POST") std::swap(wire[0], wire[1]);
  EXPECT_EQ(wire[0].method, "POST");
  EXPECT_EQ(wire[0].body, "y=2&x=a+b");
  EXPECT_EQ(wire[0].session, "s1");
  EXPECT_EQ(wire[1].method, "PUT");
  EXPECT_EQ(wire[1].body, "raw");
  EXPECT_EQ(wire[1].session, "-");
  // Only the number of results is checked, as the two answers may also arrive in either order.
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(WebRequestTest, BadHeaderOrMethodRaisesBeforeAnythingIsSent) {
  bool called = false;
  auto callback = [&](const std::optional<std::string>&) { called = true; };
  // The CR LF in the value would end the header line early and begin another. The Post below has
  // its line feed in the name instead, so both halves of a pair are covered.
  EXPECT_THROW(WebRequest::Get(Url("/h"), Dictionary{}, Dictionary{{"X-Session", "a\r\nEvil: 1"}}, callback),
               Engine::ArgumentError);
  EXPECT_THROW(WebRequest::Post(Url("/h"), Dictionary{}, Dictionary{{"X\nY", "1"}}, callback),
               Engine::ArgumentError);
  try {
    // The cast is well defined for a scoped enum, whose underlying type is int, and 7 matches no
    // case, so CreateRequest reaches its default branch.
    WebRequest::Request(static_cast<WebRequest::RequestMethod>(7), Url("/h"), std::nullopt, std::nullopt, {},
                        nullptr);
    ADD_FAILURE() << "no error for method 7";
  } catch (const Engine::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("method"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("7"), std::string::npos) << e.what();
  }
  // Nothing is in flight right after the errors; Settle then gives a stray request or callback the
  // chance to show itself before the last two checks.
  EXPECT_EQ(Engine::HttpClient::InFlight(), 0u);
  Settle();
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, ResultsMapToTextOrNone) {
  struct Case {
    std::string url;
    std::optional<std::string> text;
  };
  // An empty 204 answer gives "", which is a success, while the 404 gives no text although its
  // body says "not here". A refused connection and the file redirect end the same way as the 404.
  const Case cases[] = {
      {Url("/ok"), "ok:"},
      {Url("/empty"), ""},
      {Url("/missing"), std::nullopt},
      {"http://127.0.0.1:1/refused", std::nullopt},
      {Url("/to-file"), std::nullopt},
  };
  for (const Case& c : cases) {
    int calls = 0;
    // Starts with a value that no case expects, so a callback that never ran cannot pass for an
    // empty result.
    std::optional<std::string> text = "unset";
    WebRequest::Get(c.url, [&](const std::optional<std::string>& t) {
      ++calls;
      text = t;
    });
    Settle();
    EXPECT_EQ(calls, 1) << c.url;
    EXPECT_EQ(text, c.text) << c.url;
  }

  // The handler forms give the bytes, and the request itself with its status.
  std::optional<Engine::DownloadHandler> handler;
  WebRequest::Request(WebRequest::RequestMethod::Put, Url("/bytes"), std::nullopt, std::nullopt, {0, 'x'},
                      [&](const std::optional<Engine::DownloadHandler>& h) { handler = h; });
  int status = 0;
  // The status is read through SendRequest because Request would reduce this 404 to an empty
  // optional.
  WebRequest::SendRequest(WebRequest::RequestMethod::Get, Url("/missing"), std::nullopt, std::nullopt, {},
                          [&](Engine::HttpRequest& request) { status = request.responseCode(); });
  Settle();
  ASSERT_TRUE(handler.has_value());
  // The zero byte survives and "x" still follows it, so the body is carried by length and not as a
  // terminated string.
  EXPECT_EQ(handler->data, (std::vector<uint8_t>{'o', 'k', ':', 0, 'x'}));
  EXPECT_EQ(status, 404);
}

TEST_F(WebRequestTest, DestroyedOwnerAbortsTheTransferWithoutCallback) {
  bool called = false;
  WebRequest::Get(Url("/ok"), [&](const std::optional<std::string>&) { called = true; });
  // Shows that a transfer had really begun, so the zero count after the destruction means it was
  // aborted.
  EXPECT_EQ(Engine::HttpClient::InFlight(), 1u);
  Engine::Destroy(WebRequest::instance()->gameObject());
  world.Step();
  EXPECT_EQ(Engine::HttpClient::InFlight(), 0u);
  Engine::HttpClient::Settle(1.0);
  // Extra steps give a late callback time to run before its absence is checked.
  world.Step(3);
  EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, MissingComponentSendsNothingAndNeverCallsBack) {
  // Undoes the fixture's setup so that the lookup in SendRequest finds no instance.
  Engine::Destroy(WebRequest::instance()->gameObject());
  world.Step();
  bool called = false;
  WebRequest::Get(Url("/ok"), [&](const std::optional<std::string>&) { called = true; });
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Cannot find singleton instance of WebRequest"));
  Settle();
  EXPECT_FALSE(called);
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace HostTesting
