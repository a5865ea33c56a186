/*
 * Builds a probe that finds the Python interpreters, asks the ones not yet asked, and turns every
 * answer, or failure to answer, into report rows. Finding comes first and fills `found`; the
 * fan-out then completes its slots in place, and the rows are built in that same order once the
 * replies are in.
 */
#include "internal/adapter/probe/python/python.hpp"

#include "internal/adapter/probe/python/interpreters.hpp"
#include "internal/adapter/probe/python/pip.hpp"
#include "internal/adapter/probe/python/script.hpp"
#include "internal/adapter/probe/python/store.hpp"
#include "internal/core/fanout/over.hpp"

namespace vantrel::adapter::probe::python {

core::trust::Probe Probe(file::Source source, file::Resolve resolve, file::AppAlias alias, file::List files,
                         Starter start, std::vector<std::string> pathDirs, std::string platform, bool addressed,
                         base::Clock now) {
  return [=](const base::Context& ctx, const core::trust::Chain& chain)
             -> base::Result<std::vector<core::report::TrustStore>> {
    const Machine m{source, resolve, alias, files, start(Withheld()), platform, addressed};
    std::vector<Interpreter> found = Interpreters(ctx, m, pathDirs);
    // The interpreters not asked while they were found are asked side by
    // side, each writing only its own slot.
    base::Error fell = core::fanout::Over(static_cast<int>(found.size()), [&](int i) {
      Interpreter& in = found[static_cast<std::size_t>(i)];
      if (in.asked) return;
      Asked asked = Ask(ctx, m.run, in.path);
      in.asked = true;
      in.reply = std::move(asked.reply);
      in.why = std::move(asked.why);
    });
    // A failed fan-out fails the whole probe; an interpreter that gave no answer keeps its reason
    // in `why` and still gets a row.
    if (fell) return base::Fail(fell);
    std::vector<core::report::TrustStore> rows;
    for (const Interpreter& in : found) {
      // One instant per interpreter, so its python and pip rows judge the chain at the same
      // moment.
      const base::Instant at = now();
      rows.push_back(StoreFor(m, in, chain, at));
      if (in.reply && in.reply->Pip) rows.push_back(PipStore(m, in, chain, at));
    }
    return rows;
  };
}

}  // namespace vantrel::adapter::probe::python
