/*
 * Decides whether an install that reads its built-in default bundle can point to the platform
 * store's row instead of being judged itself. The distribution is named first, then whyNot checks
 * in turn that the table knows it, that there is a binary, that the package owns that binary, and
 * that a bundle its packages read is the platform's own. The first check that fails supplies the
 * reason text, and an empty text means the row defers. The table keys must equal the names
 * Distribution returns, since they are looked up as exact text.
 */
#include "internal/adapter/probe/defer.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "internal/adapter/probe/distribution.hpp"
#include "internal/adapter/probe/walk.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::probe {
namespace {

// A match with either path is enough. The last one is the path quoted when neither matches, so the
// order shows in the report.
const std::vector<std::string> kRedHatLibcurl = {
    "/etc/pki/tls/certs/ca-bundle.crt", "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem"};

// "a, b and c": the distributions a table knows, sorted.
std::string known(const Builds& builds) {
  std::vector<std::string> names;
  for (const auto& [name, build] : builds) names.push_back(name);
  // Fewer than two names leave nothing to join with "and": one name stands alone, and none gives
  // an empty text.
  if (names.size() < 2) return fmt::format("{}", fmt::join(names, ""));
  const std::string last = names.back();
  names.pop_back();
  return fmt::format("{} and {}", fmt::join(names, ", "), last);
}

// The reason the row does not defer; empty when it does.
base::Result<std::string> whyNot(const base::Context& ctx, const Ports& ports, const Builds& builds,
                                 const std::string& distribution, const std::string& executable,
                                 const std::string& package) {
  const auto build = builds.find(distribution);
  if (build == builds.end()) {
    return fmt::format(
        "which file that is, this program knows only for the packages of {}, and this distribution "
        "is {}",
        known(builds), base::Quote(distribution));
  }
  if (executable.empty()) {
    return fmt::format(
        "no {} binary was found for this install, so whether it is {}'s own build was not "
        "established",
        package, distribution);
  }

  // The path as found is asked about first, then its link target, because the database may list
  // just one of them: /bin/curl can be listed as /usr/bin/curl.
  std::vector<std::string> paths{executable};
  if (const std::string real = Resolved(ports.Resolve, executable); real != executable)
    paths.push_back(real);
  std::optional<Ownership> first;
  for (const std::string& path : paths) {
    auto owned = OwnedBy(ctx, ports, build->second.Database, package, path);
    // A database that cannot answer ends the check with an error, even if a second path is left.
    // That keeps "not established" apart from "not owned".
    if (!owned) {
      return base::Fail(base::Wrapf(owned.error(),
                                    "whether {} is {}'s own build was not established: {}",
                                    executable, distribution, owned.error()));
    }
    if (owned->Owned) {
      first = *owned;
      break;
    }
    // Keeps the answer for the path as found, so the sentence names that one when neither path is
    // owned. As `paths` has at least one entry, `first` is set after the loop.
    if (!first) first = *owned;
  }
  if (!first->Owned)
    return fmt::format("{}, so it is not known to be {}'s own build", first->Why, distribution);

  const std::vector<std::string>& bundles = build->second.Bundles;
  const std::string either = fmt::format("{}", fmt::join(bundles, " or "));
  const std::optional<std::string> store = FirstBundle(ports.Source, LinuxBundles());
  if (!store) {
    return fmt::format(
        "{}'s packages are built to read {}, and no CA bundle is at any of the places the "
        "platform's own store is "
        "looked for",
        distribution, either);
  }
  for (const std::string& bundle : bundles) {
    // Both sides are resolved, since either may be a link. If the store is
    // /etc/ssl/certs/ca-certificates.crt and links to tls-ca-bundle.pem, it matches the second Red
    // Hat path although the texts differ.
    if (bundle == *store || Resolved(ports.Resolve, bundle) == Resolved(ports.Resolve, *store))
      return std::string();
  }
  return fmt::format(
      "{}'s packages are built to read {}, and the platform's own store here is {}, which is not "
      "the same file as {}",
      distribution, either, *store, bundles.back());
}

}  // namespace

const Builds& LibcurlBuilds() {
  static const Builds builds{
      {"debian", {{"/etc/ssl/certs/ca-certificates.crt"}, "dpkg"}},
      {"ubuntu", {{"/etc/ssl/certs/ca-certificates.crt"}, "dpkg"}},
      {"alpine", {{"/etc/ssl/certs/ca-certificates.crt"}, "apk"}},
      {"rhel", {kRedHatLibcurl, "rpm"}},
      {"centos", {kRedHatLibcurl, "rpm"}},
      {"rocky", {kRedHatLibcurl, "rpm"}},
      {"almalinux", {kRedHatLibcurl, "rpm"}},
      {"fedora", {kRedHatLibcurl, "rpm"}},
  };
  return builds;
}

// Unlike the libcurl table this has no fedora entry, so an install there gets the
// unknown-distribution reason.
const Builds& OpenSSLBuilds() {
  static const Builds builds{
      {"debian", {{"/usr/lib/ssl/cert.pem"}, "dpkg"}},
      {"ubuntu", {{"/usr/lib/ssl/cert.pem"}, "dpkg"}},
      {"alpine", {{"/etc/ssl/cert.pem"}, "apk"}},
      {"rhel", {{"/etc/pki/tls/cert.pem"}, "rpm"}},
      {"centos", {{"/etc/pki/tls/cert.pem"}, "rpm"}},
      {"rocky", {{"/etc/pki/tls/cert.pem"}, "rpm"}},
      {"almalinux", {{"/etc/pki/tls/cert.pem"}, "rpm"}},
  };
  return builds;
}

void DeferToThePlatform(const base::Context& ctx, core::report::TrustStore& row, const Ports& ports,
                        const Builds& builds, const std::string& executable,
                        const std::string& package, const std::string& sentence) {
  const std::string distribution = Distribution(ports.Source, LinuxReleases());
  auto reason = whyNot(ctx, ports, builds, distribution, executable, package);
  // An error and a plain reason read alike in the row, and in both cases DefersTo is left alone.
  if (!reason) {
    row.NotAssessed = sentence + " - " + reason.error().Message();
    return;
  }
  if (!reason->empty()) {
    row.NotAssessed = sentence + " - " + *reason;
    return;
  }
  // NotAssessed is filled on a deferral too, so it is DefersTo that tells the two outcomes apart.
  row.DefersTo = core::report::StoreRef{"system-store", distribution};
  row.NotAssessed =
      fmt::format("this is {}'s own build, and it reads the bundle system-store {} judges",
                  distribution, distribution);
}

}  // namespace vantrel::adapter::probe
