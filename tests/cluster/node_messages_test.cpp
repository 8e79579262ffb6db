// A cluster node that is not ready answers in two ways the program must treat as a lost link:
// it refuses every statement with "WSREP has not yet prepared node for application use", or
// (behind a proxy) the link closes before the server's greeting. A small server of our own
// on loopback speaks just enough of the client protocol to answer so; the real test server
// stands for the next node of the list.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "store/connection.h"
#include "test_database.h"

namespace {

enum class NodeAnswer {
  RefusesStatements,  // logs in, then refuses all but SET and USE with error 1047
  ClosesInHandshake,  // accepts the connection and closes it before the greeting
};

class NotReadyNode {
 public:
  explicit NotReadyNode(NodeAnswer answer) : answer_(answer) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~NotReadyNode() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  unsigned port() const { return port_; }
  ServerAddress address() const { return {"127.0.0.1", port_}; }

 private:
  void serve() {
    while (!stop_) {
      pollfd ready{listener_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      timeval limit{5, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      if (answer_ == NodeAnswer::RefusesStatements) converse(client);
      ::close(client);
    }
  }

  static void send_packet(int client, unsigned char sequence, const std::string& payload) {
    std::string packet(4, '\0');
    packet[0] = static_cast<char>(payload.size() & 0xff);
    packet[1] = static_cast<char>((payload.size() >> 8) & 0xff);
    packet[2] = static_cast<char>((payload.size() >> 16) & 0xff);
    packet[3] = static_cast<char>(sequence);
    packet += payload;
    (void)::send(client, packet.data(), packet.size(), MSG_NOSIGNAL);
  }
  // One packet's payload and sequence number; false when the link closed or timed out.
  static bool read_packet(int client, std::string& payload, unsigned char& sequence) {
    auto read_exactly = [client](char* into, std::size_t n) {
      for (std::size_t got = 0; got < n;) {
        const ssize_t r = ::recv(client, into + got, n - got, 0);
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
      }
      return true;
    };
    unsigned char header[4];
    if (!read_exactly(reinterpret_cast<char*>(header), 4)) return false;
    const std::size_t size = header[0] | header[1] << 8 | header[2] << 16;
    sequence = header[3];
    payload.assign(size, '\0');
    return read_exactly(payload.data(), size);
  }

  static void converse(int client) {
    // The greeting (protocol 10), offering the native password method; any answer logs in.
    const unsigned capabilities = 0x1 | 0x4 | 0x200 | 0x2000 | 0x8000 | 0x20000 | 0x80000;
    std::string greeting(
        "\x0a"
        "10.11.6-MariaDB-fake",
        21);
    greeting += '\0';
    greeting += std::string("\x07\0\0\0", 4);  // connection id
    greeting += "abcdefgh";                    // first part of the scramble
    greeting += '\0';
    greeting += static_cast<char>(capabilities & 0xff);
    greeting += static_cast<char>((capabilities >> 8) & 0xff);
    greeting += '\x2d';                    // utf8mb4
    greeting += std::string("\x02\0", 2);  // autocommit
    greeting += static_cast<char>((capabilities >> 16) & 0xff);
    greeting += static_cast<char>((capabilities >> 24) & 0xff);
    greeting += '\x15';  // scramble length 21
    greeting += std::string(10, '\0');
    greeting += "ijklmnopqrst";
    greeting += '\0';
    greeting += "mysql_native_password";
    greeting += '\0';
    send_packet(client, 0, greeting);
    const std::string ok("\x00\x00\x00\x02\x00\x00\x00", 7);
    std::string payload;
    unsigned char sequence = 0;
    if (!read_packet(client, payload, sequence)) return;
    send_packet(client, sequence + 1, ok);
    const std::string refusal = std::string("\xff\x17\x04#08S01", 9) +
                                "WSREP has not yet prepared node for application use";
    while (read_packet(client, payload, sequence) && !payload.empty()) {
      const unsigned char command = static_cast<unsigned char>(payload[0]);
      const bool set_or_use = command == 0x02 /* USE */ || command == 0x0e /* ping */ ||
                              (command == 0x03 && payload.compare(1, 4, "SET ") == 0);
      if (command == 0x01) return;  // quit
      send_packet(client, sequence + 1, set_or_use ? ok : refusal);
    }
  }

  NodeAnswer answer_;
  int listener_ = -1;
  unsigned port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct NodeCase {
  const char* name;
  NodeAnswer answer;
  const char* server_text;  // what the node's answer says, as the library reports it
};

class NotReadyNodes : public ::testing::TestWithParam<NodeCase> {
 protected:
  static void SetUpTestSuite() { db = new TestDatabase(); }
  static void TearDownTestSuite() { delete db; }
  ConnectionSettings tcp_to(const std::vector<ServerAddress>& servers) const {
    ConnectionSettings s = db->settings();
    s.socket.clear();
    s.connect_timeout_s = s.read_timeout_s = s.write_timeout_s = 3;
    s.hosts = servers;
    return s;
  }
  static TestDatabase* db;
};
TestDatabase* NotReadyNodes::db = nullptr;

// Named first in the list, the node is left for the next server, as a stopped one is.
TEST_P(NotReadyNodes, AreLeftForTheNextServerOfTheList) {
  NotReadyNode node(GetParam().answer);
  const ServerAddress next{"127.0.0.1", db->settings().port};
  Connection c(tcp_to({node.address(), next}));
  QStringList notices;
  c.on_server_change([&](const QString& notice) { notices << notice; });
  EXPECT_EQ(c.select("SELECT 1 AS one").value(0, "one"), "1");
  EXPECT_EQ(c.current_server(), next.text());
  {
    Transaction t(c);
    c.execute("SELECT 2");
    t.commit();
  }
  if (GetParam().answer == NodeAnswer::RefusesStatements) {
    // It took the link, so leaving it is a move the user is told of.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], "The database server " + node.address().text() +
                              " stopped answering; the program now uses " + next.text() + ".");
  }
}

// When no server is left, the user reads that the server stopped answering, with the
// server's own text as the detail: for a read, for a save's transaction, as the only server
// (a proxy's address) and as the only entry of a list.
TEST_P(NotReadyNodes, AloneGiveTheStoppedAnsweringMessageWithTheServersText) {
  NotReadyNode node(GetParam().answer);
  ConnectionSettings only = tcp_to({});
  only.host = "127.0.0.1";
  only.port = node.port();
  for (const ConnectionSettings& settings : {only, tcp_to({node.address()})}) {
    SCOPED_TRACE(settings.hosts.empty() ? "one server" : "a list of one");
    Connection c(settings);
    const QString expected_start =
        "The database server " + node.address().text() + " stopped answering (";
    const QString expected_end = "). Nothing was changed; please try again in a moment.";
    for (const bool in_transaction : {false, true}) {
      SCOPED_TRACE(in_transaction ? "a save" : "a read");
      try {
        if (in_transaction) {
          Transaction t(c);
          c.execute("INSERT INTO water_types (name) VALUES ('NEVER')");
          t.commit();
        } else {
          c.select("SELECT 1");
        }
        ADD_FAILURE() << "the node answered";
      } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(expected_start)) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(expected_end)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(GetParam().server_text)) << e.message().toStdString();
        EXPECT_FALSE(dynamic_cast<const DatabaseBusy*>(&e));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NotReadyNodes,
    ::testing::Values(NodeCase{"RefusesStatements", NodeAnswer::RefusesStatements,
                               "WSREP has not yet prepared node for application use"},
                      NodeCase{"ClosesInHandshake", NodeAnswer::ClosesInHandshake,
                               "Lost connection to server at 'handshake: reading initial "
                               "communication packet'"}),
    [](const ::testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

}  // namespace
