#include "internal/adapter/probe/systemstore/systemstore.hpp"

#include <set>
#include <utility>

#include <fmt/format.h>

#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/distribution.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe::systemstore {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;
using Der = std::vector<std::uint8_t>;

TrustStore Row(std::string instance) {
  TrustStore row;
  row.Runtime = "system-store";
  row.Instance = std::move(instance);
  row.StoreForm = StoreForm::File;
  row.SelectedBy = std::vector<std::string>{};
  return row;
}

// A certificate kept both in the bundle and as a hashed file is one anchor.
std::vector<Der> Distinct(std::vector<Der> blocks) {
  std::set<Der> seen;
  std::vector<Der> out;
  for (Der& der : blocks) {
    if (seen.insert(der).second) out.push_back(std::move(der));
  }
  return out;
}

std::vector<Der> Together(std::vector<Der> a, std::vector<Der> b) {
  for (Der& der : b) a.push_back(std::move(der));
  return Distinct(std::move(a));
}

// Judges the bundle and the hashed folders together. A folder that could
// not be read in full leaves the row undetermined unless the rest alone
// already trusts the chain.
void JudgeBundleRow(TrustStore& row, const std::string& bundle, const Hashed& hashed,
                    const core::trust::Chain& chain, base::Instant at) {
  using tool::certfacts::CertificateBlocks;
  VerifyBlocks(row, Together(CertificateBlocks(bundle), CertificateBlocks(hashed.anchors)), chain, at);
  if (!hashed.err || row.TrustsPresentedChain.value_or(false)) return;
  TrustStore undetermined = Row(row.Instance);
  undetermined.StorePath = row.StorePath;
  undetermined.FileEnd = row.FileEnd;
  undetermined.NotAssessed = HashedDirectoryUnread("system-store", hashed.failedDirectory, hashed.err);
  row = std::move(undetermined);
}

TrustStore Ask(const base::Context& ctx, const file::Source& source, const file::List& files,
               const base::Clock& now, const core::trust::Chain& chain) {
  TrustStore row = Row(Distribution(source, LinuxReleases()));
  // Where the store is comes first: a row of form file always names its file.
  const auto bundle = FirstBundle(source, LinuxBundles());
  if (!bundle) {
    row.StoreForm = StoreForm::System;
    row.NotAssessed = "no CA bundle is at any of the places the platform's own store is looked for";
    return row;
  }
  row.StorePath = *bundle;
  if (ctx.Done()) {
    row.NotAssessed = fmt::format("this store was not asked: {}", ctx.Err());
    return row;
  }
  auto bytes = file::ReadFrom(source, *bundle);
  if (!bytes) {
    row.NotAssessed = fmt::format("the bundle {} could not be read: {}", *bundle, bytes.error());
    return row;
  }
  row.FileEnd = EndOf(*bytes);
  JudgeBundleRow(row, *bytes, HashedAnchors(source, files, LinuxCADirectories()), chain, now());
  return row;
}

}  // namespace

core::trust::Probe Probe(file::Source source, file::List files, base::Clock now) {
  return [source = std::move(source), files = std::move(files), now = std::move(now)](
             const base::Context& ctx,
             const core::trust::Chain& chain) -> base::Result<std::vector<TrustStore>> {
    return std::vector<TrustStore>{Ask(ctx, source, files, now, chain)};
  };
}

}  // namespace vantrel::adapter::probe::systemstore
