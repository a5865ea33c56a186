/*
 * Checks Enumerate on whole file trees built in a scratch folder. Each test puts files into a
 * Machine, takes its Opener, which maps absolute paths below that folder, and compares the
 * resulting listing. A folder placed where a file belongs stands for a file that exists but cannot
 * be read.
 */
#include "internal/adapter/dns/enumerate.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/adapter/file/temp_dir_for_test.hpp"

namespace vantrel::adapter::dns {
namespace {

using Strings = std::vector<std::string>;

// The machine's files laid under a scratch folder, read through the live
// guarded opener as the program reads them.
class Machine {
 public:
  // An empty text makes a folder where the file would be.
  void Put(const std::string& path, const std::string& text) {
    // substr(1) drops the leading slash, turning "/etc/resolv.conf" into the path
    // "etc/resolv.conf" below the scratch folder.
    std::filesystem::create_directories(
        std::filesystem::path(root_.At(path.substr(1))).parent_path());
    if (text.empty()) {
      std::filesystem::create_directory(root_.At(path.substr(1)));
    } else {
      root_.Write(path.substr(1), text);
    }
  }
  file::Source Opener() const {
    file::Source guarded = file::Guarded(file::LiveSource, file::LiveResolve, 1 << 20, {});
    // The prefix is added before the guard runs, so the guard sees the real path on disk.
    // Enumerate still asks for "/etc/resolv.conf" and reports that name.
    return [guarded, root = root_.path()](const std::string& path) { return guarded(root + path); };
  }

 private:
  file::TempDir root_;
};

TEST(Enumerate, ReadsNameserverLinesAsTheCLibraryDoes) {
  Machine m;
  m.Put("/etc/resolv.conf",
        "# comment\n"
        "; nameserver 10.9.9.9\n"
        "search corp.example\n"
        "nameserver 10.0.0.1\n"
        "nameserver resolver.corp.example\n"
        "nameserver 10.0.0.1 # the same again\n"
        " nameserver 10.9.9.8\n"
        "nameservers 10.9.9.7\n"
        "nameserver\tfe80::1%eth0;comment\n"
        "nameserver 10.0.0.4#past the limit\n"
        "nameserver\n");
  auto listing = Enumerate(m.Opener());
  ASSERT_TRUE(listing) << listing.error().Message();
  EXPECT_EQ(listing->ToAsk, (Strings{"10.0.0.1", "fe80::1%eth0"}));
  EXPECT_EQ(listing->Known, (Strings{"10.0.0.1", "fe80::1%eth0", "10.0.0.4"}));
  EXPECT_EQ(listing->BeyondLimit, 1);
  EXPECT_EQ(listing->Repeated, 1);
  EXPECT_EQ(listing->From, "/etc/resolv.conf");
}

TEST(Enumerate, KnowsTheStubsUpstreamsWithoutAskingThem) {
  Machine m;
  m.Put("/etc/resolv.conf", "nameserver 127.0.0.53\noptions edns0\n");
  m.Put("/run/systemd/resolve/resolv.conf", "nameserver 192.0.2.1\nnameserver 127.0.0.53\n");
  m.Put("/run/NetworkManager/no-stub-resolv.conf", "nameserver 192.0.2.2\nnameserver 192.0.2.1\n");
  auto listing = Enumerate(m.Opener());
  ASSERT_TRUE(listing) << listing.error().Message();
  EXPECT_EQ(listing->ToAsk, (Strings{"127.0.0.53"}));
  EXPECT_EQ(listing->Known, (Strings{"127.0.0.53", "192.0.2.1", "192.0.2.2"}));
  EXPECT_EQ(listing->From, "/etc/resolv.conf");
}

TEST(Enumerate, AnUnreadableUpstreamListIsNamedInFrom) {
  Machine m;
  m.Put("/etc/resolv.conf", "nameserver 10.0.0.1\n");
  m.Put("/run/systemd/resolve/resolv.conf", "");  // a folder
  m.Put("/run/NetworkManager/no-stub-resolv.conf", "nameserver 192.0.2.2\n");
  auto listing = Enumerate(m.Opener());
  ASSERT_TRUE(listing) << listing.error().Message();
  // The failed list does not stop the search: the address from the second upstream file is still
  // collected.
  EXPECT_EQ(listing->Known, (Strings{"10.0.0.1", "192.0.2.2"}));
  EXPECT_TRUE(listing->From.starts_with(
      "/etc/resolv.conf only, because /run/systemd/resolve/resolv.conf could not be read: "))
      << listing->From;
  // The prefix checked above is 83 characters long, so a size over 84 shows that the reason itself
  // follows it.
  EXPECT_GT(listing->From.size(), 84u);
}

TEST(Enumerate, AMissingFileIsAnEmptyListing) {
  Machine m;
  auto listing = Enumerate(m.Opener());
  // None of the three files exists here, and missing upstream lists leave From unchanged too.
  ASSERT_TRUE(listing) << listing.error().Message();
  EXPECT_TRUE(listing->ToAsk.empty());
  EXPECT_TRUE(listing->Known.empty());
  EXPECT_EQ(listing->From, "/etc/resolv.conf");
}

TEST(Enumerate, AnUnreadableFileFailsTheListing) {
  Machine m;
  m.Put("/etc/resolv.conf", "");  // a folder
  auto listing = Enumerate(m.Opener());
  ASSERT_FALSE(listing);
  EXPECT_TRUE(listing.error().Message().starts_with(
      "reading /etc/resolv.conf, where this system lists its resolvers: "))
      << listing.error().Message();
  // The cause stays reachable through the wrapping, so a caller can tell a folder from other
  // failures.
  EXPECT_NE(base::As<file::NotRegular>(listing.error()), nullptr);
}

}  // namespace
}  // namespace vantrel::adapter::dns
