/*
 * Runs the guards against fakes, so that no test needs a real file or a network. Fakes builds a
 * resolver, a source and a record that note each path they are given, and the tests compare those
 * notes to show which steps ran and which were skipped. Several refusal sentences are compared
 * word for word, so a change to their wording has to be made here as well.
 */
#include "internal/adapter/file/guard.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::file {
namespace {

TEST(IsRemote, TellsSharesAndURLsFromLocalPaths) {
  struct Case {
    const char* path;
    bool remote;
  } cases[] = {
      {"//server/share/x", true},
      {R"(\\server\share\x)", true},
      {R"(\\?\C:\x)", true},
      {"  \t//server/share", true},
      // White space is Unicode's, not only ASCII's.
      {"\u00a0\u3000\\\\server\\share\u2028", true},
      {"\u0085//server/share", true},
      {"smb://server/share", true},
      {"/home/me/file://odd", true},
      {"/etc/resolv.conf", false},
      {"relative/path", false},
      {"/single/slash//inside", false},
      {R"(C:\Users\me)", false},
      {"C:/Users/me", false},
      {"://starts-with-it", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRemote(c.path), c.remote) << c.path;
}

// The live parts faked: what was asked, what they answer.
struct Fakes {
  std::vector<std::string> resolved, opened, recorded;
  std::string resolves_to;  // empty: the path itself
  base::Error resolve_fails;
  std::string content = "0123456789abcdef";

  Resolve MakeResolve() {
    // The callables point back at this object, so it must outlive each guard built from them; the
    // tests declare it first.
    return [this](const std::string& p) -> base::Result<std::string> {
      resolved.push_back(p);
      if (resolve_fails) return base::Fail(resolve_fails);
      return resolves_to.empty() ? p : resolves_to;
    };
  }
  Source MakeSource() {
    return [this](const std::string& p) -> base::Result<StreamPtr> {
      opened.push_back(p);
      // The name "missing" is the one path this fake refuses by name, with the word stat, which
      // lets a test tell the open's error from the resolver's.
      if (p == "missing") return base::Fail(PathError{"stat", p, ENOENT}.AsError());
      // A pipe gives FdStream a real descriptor without a file on disk. The 16 bytes fit in its
      // buffer, so writing before anyone reads does not block, and closing the write end lets the
      // reader reach the end of the data.
      int fds[2];
      if (::pipe(fds) != 0) return base::Fail(base::Error::New("pipe"));
      (void)!::write(fds[1], content.data(), content.size());
      ::close(fds[1]);
      return FdStream(fds[0], p);
    };
  }
  Record MakeRecord() {
    return [this](const std::string& p, bool read) {
      recorded.push_back(p + (read ? " read" : " refused"));
    };
  }
};

TEST(Guarded, RefusesARemotePathWithoutTouchingIt) {
  Fakes f;
  Source s = Guarded(f.MakeSource(), f.MakeResolve(), 0, f.MakeRecord());
  base::Result<StreamPtr> got = s("//fileserver/share/report.json");
  ASSERT_FALSE(got.has_value());
  const RemotePath* rp = base::As<RemotePath>(got.error());
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->Path, "//fileserver/share/report.json");
  EXPECT_EQ(rp->Via, "");
  EXPECT_EQ(got.error().Message(),
            "//fileserver/share/report.json is not on this machine - opening it would connect to "
            "another host and "
            "authenticate as whoever is running this, so it was reported instead of opened");
  // Not even the resolver may see a remote path, so both lists stay empty while the refusal is
  // still recorded.
  EXPECT_TRUE(f.resolved.empty());
  EXPECT_TRUE(f.opened.empty());
  EXPECT_EQ(f.recorded, std::vector<std::string>{"//fileserver/share/report.json refused"});
}

TEST(Guarded, RefusesALinkLeadingOffTheMachine) {
  Fakes f;
  f.resolves_to = "//fileserver/share/x";
  Source s = Guarded(f.MakeSource(), f.MakeResolve(), 0, f.MakeRecord());
  base::Result<StreamPtr> got = s("/home/me/link");
  ASSERT_FALSE(got.has_value());
  const RemotePath* rp = base::As<RemotePath>(got.error());
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->Via, "//fileserver/share/x");
  EXPECT_EQ(got.error().Message(),
            "/home/me/link leads to //fileserver/share/x, which is not on this machine - opening "
            "it would connect to "
            "another host and authenticate as whoever is running this, so it was reported instead "
            "of opened");
  EXPECT_TRUE(f.opened.empty());
}

TEST(Guarded, RefusesWhenLinksCannotBeFollowed) {
  Fakes f;
  // A loop is a failure other than absence, so it cannot be passed on to the open as a missing
  // file is.
  f.resolve_fails = PathError{"resolve", "/a/loop", ELOOP}.AsError();
  Source s = Guarded(f.MakeSource(), f.MakeResolve(), 0, f.MakeRecord());
  base::Result<StreamPtr> got = s("/a/loop");
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(),
            "/a/loop could not be resolved, so whether it leads off this machine is unknown and it "
            "was not opened: "
            "resolve /a/loop: too many levels of symbolic links");
  const PathError* cause = base::As<PathError>(got.error());
  ASSERT_NE(cause, nullptr);
  EXPECT_EQ(cause->Errno, ELOOP);
  EXPECT_TRUE(f.opened.empty());
  EXPECT_EQ(f.recorded, std::vector<std::string>{"/a/loop refused"});

  // With no resolver the guard refuses even an ordinary local path. The null record shows that
  // telling nobody is allowed.
  Source no_resolve = Guarded(f.MakeSource(), nullptr, 0, nullptr);
  got = no_resolve("/etc/hosts");
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(),
            "no way to resolve symbolic links was supplied, so /etc/hosts was not opened - a link "
            "can point off this "
            "machine and the check for that cannot be skipped");
}

// A missing file fails twice, in the resolver and in the open. The message must begin with stat,
// the open's word, and not with resolve, which proves that the first failure was set aside.
TEST(Guarded, AbsencePassesOnToTheOpen) {
  Fakes f;
  f.resolve_fails = PathError{"resolve", "missing", ENOENT}.AsError();
  Source s = Guarded(f.MakeSource(), f.MakeResolve(), 0, f.MakeRecord());
  base::Result<StreamPtr> got = s("missing");
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(IsNotExist(got.error()));
  EXPECT_EQ(got.error().Message(), "stat missing: no such file or directory");
  EXPECT_EQ(f.opened, std::vector<std::string>{"missing"});
  // A failed open is recorded with false, the same as a refusal, which the fake spells as refused.
  EXPECT_EQ(f.recorded, std::vector<std::string>{"missing refused"});
}

TEST(Guarded, OpensUnderTheCap) {
  Fakes f;
  // The cap of 10 is below the 16 bytes of content. Opening still succeeds and is recorded as a
  // read; the error comes only when ReadAll goes past the tenth byte.
  Source capped = Guarded(f.MakeSource(), f.MakeResolve(), 10, f.MakeRecord());
  base::Result<StreamPtr> got = capped("/etc/big");
  ASSERT_TRUE(got.has_value());
  base::Result<std::string> all = ReadAll(**got);
  ASSERT_FALSE(all.has_value());
  EXPECT_NE(base::As<TooLarge>(all.error()), nullptr);
  EXPECT_EQ(f.recorded, std::vector<std::string>{"/etc/big read"});

  // Zero and a negative limit both skip the capped wrapper, so all 16 bytes arrive.
  for (std::int64_t no_cap : {0, -1}) {
    got = Guarded(f.MakeSource(), f.MakeResolve(), no_cap, nullptr)("/etc/big");
    ASSERT_TRUE(got.has_value());
    all = ReadAll(**got);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, f.content);
  }

  got = Guarded(nullptr, f.MakeResolve(), 10, nullptr)("/etc/big");
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(), "no file source was supplied, so /etc/big could not be read");
}

TEST(GuardedList, RefusesThenListsThroughTheInnerOperation) {
  Fakes f;
  List inner = [](const std::string& p) -> base::Result<std::vector<std::string>> {
    return std::vector<std::string>{p + "/a"};
  };
  List list = GuardedList(inner, f.MakeResolve(), f.MakeRecord());
  base::Result<std::vector<std::string>> got = list("/certs");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, std::vector<std::string>{"/certs/a"});

  got = list("\\\\server\\certs");
  ASSERT_FALSE(got.has_value());
  EXPECT_NE(base::As<RemotePath>(got.error()), nullptr);

  got = GuardedList(inner, nullptr, nullptr)("/certs");
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(),
            "no way to resolve symbolic links was supplied, so /certs was not reached - a link can "
            "point off this "
            "machine and the check for that cannot be skipped");

  got = GuardedList(nullptr, f.MakeResolve(), f.MakeRecord())("/certs");
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(),
            "no directory source was supplied, so /certs could not be listed");
  // Three entries for four calls: the one without a resolver was built with a null record. The
  // last entry comes from the missing inner listing, after the path itself had passed.
  EXPECT_EQ(f.recorded, (std::vector<std::string>{"/certs read", "\\\\server\\certs refused",
                                                  "/certs refused"}));
}

TEST(GuardedAppAlias, PassesTheInnerAnswerUnchanged) {
  Fakes f;
  // The guard adds nothing to an inner error, so callers can still match it with Is.
  AppAlias inner = [](const std::string&) -> base::Result<std::string> {
    return base::Fail(ErrNotAnAppAlias);
  };
  base::Result<std::string> got =
      GuardedAppAlias(inner, f.MakeResolve(), f.MakeRecord())("/usr/bin/python3");
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(base::Is(got.error(), ErrNotAnAppAlias));
  EXPECT_EQ(f.recorded, std::vector<std::string>{"/usr/bin/python3 refused"});

  got = GuardedAppAlias(nullptr, f.MakeResolve(), nullptr)("/usr/bin/python3");
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(),
            "no way to read an app execution alias was supplied, so /usr/bin/python3 was not read");
}

}  // namespace
}  // namespace vantrel::adapter::file
