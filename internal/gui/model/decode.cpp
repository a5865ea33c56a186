/*
 * Turns a report's JSON into the window's model in two stages: Read fills the wire records, then
 * LayerOf and StoreOf reshape them. Each object reader gives lenient::Members a list of names and
 * switches on the index it gets back, so the order of the names and of the cases must stay in
 * step. A member that is absent leaves its field at the default, and nothing is required. The
 * first error ends the read and the half-filled record is dropped. ReadHead uses the same reader
 * on the first two names only, so it can succeed on a report whose later members have the wrong
 * kind.
 */
#include <array>
#include <optional>

#include "internal/gui/model/lenient.hpp"
#include "internal/gui/model/model.hpp"

namespace vantrel::gui::model {
namespace {

using lenient::Null;
using lenient::Value;

// The records the JSON is read into: one member per member the window reads.
// Members the report may give as null are optional where null has to be told
// from an empty value.
struct wireFix {
  std::string command;
  bool requiresElevation = false;
  std::string elevation;
  std::string caveat;
};

struct wireStore {
  std::string runtime;
  std::string instance;
  std::int64_t anchors = 0;
  // Unset means the report gave null or nothing, which StoreOf turns into TrustNotAssessed rather
  // than TrustNo.
  std::optional<bool> trusts;
  std::vector<std::string> selectedBy;
  std::optional<wireFix> fix;
};

struct wireFinding {
  std::string kind;
  std::string summary;
  // Whether this is set decides if LayerOf makes a Store or a plain finding.
  std::optional<wireStore> trustStore;
};

struct wireLayer {
  std::string id;
  std::string name;
  std::string status;
  std::string reason;
  std::string detail;
  std::optional<std::vector<wireFinding>> findings;
};

struct wireHead {
  std::string schema;
  std::string version;
};

struct wire {
  wireHead head;
  std::string target;
  std::int64_t durationMS = 0;
  std::string privilege;
  std::string os;
  std::string arch;
  Verdict verdict;
  std::vector<wireLayer> layers;
};

// A member that null clears and that a later object merges into.
template <class T, class Read>
base::Error Merging(const Value& v, std::optional<T>& slot, Read read) {
  if (v.Kind == tool::jsontext::Kind::Null) {
    slot.reset();
    return {};
  }
  // A value already there is kept, so when a key comes twice the second object changes only what
  // it names: {"command":"a"} followed by {"caveat":"b"} leaves both set.
  if (!slot) slot.emplace();
  return read(*slot);
}

base::Error ReadFix(const Value& v, const std::string& place, std::optional<wireFix>& out) {
  static constexpr std::array<std::string_view, 4> names{"command", "requires_elevation",
                                                         "elevation", "caveat"};
  return Merging(v, out, [&](wireFix& f) {
    return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
      // Keeps and Clears differ only when a key is repeated, as the strings start empty. A
      // "caveat" of "x" followed by a null one ends empty, while "command" treated the same way
      // stays "x".
      switch (n) {
        case 0: return lenient::String(m, at, f.command, Null::Keeps);
        case 1: return lenient::Boolean(m, at, f.requiresElevation);
        case 2: return lenient::String(m, at, f.elevation, Null::Clears);
        default: return lenient::String(m, at, f.caveat, Null::Clears);
      }
    });
  });
}

// An array given again replaces the earlier one whole.
template <class T, class Read>
base::Error ReadList(const Value& v, const std::string& place, std::vector<T>& out, Read read) {
  // Items are gathered aside so that a failure halfway leaves `out` as it was.
  std::vector<T> list;
  base::Error e = lenient::Items(v, place, [&](const Value& item, const std::string& at) {
    return read(item, at, list.emplace_back());
  });
  // Items accepts null and visits nothing, so without the kind test a null would wipe an earlier
  // list. An empty array does replace it.
  if (!e && v.Kind != tool::jsontext::Kind::Null) out = std::move(list);
  return e;
}

// Gives lenient::String the shape ReadList calls. A null item leaves the new element as it is, so
// ["a", null] reads as "a" and an empty string.
base::Error ReadWord(const Value& v, const std::string& place, std::string& out) {
  return lenient::String(v, place, out, Null::Keeps);
}

base::Error ReadStore(const Value& v, const std::string& place, std::optional<wireStore>& out) {
  static constexpr std::array<std::string_view, 6> names{
      "runtime", "instance", "trust_anchor_count", "trusts_presented_chain", "selected_by", "fix"};
  return Merging(v, out, [&](wireStore& s) {
    return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
      switch (n) {
        case 0: return lenient::String(m, at, s.runtime, Null::Keeps);
        case 1: return lenient::String(m, at, s.instance, Null::Keeps);
        case 2: return lenient::Whole(m, at, s.anchors);
        // The field is optional, so this picks the overload in which null resets it; the plain
        // bool one would keep the earlier value.
        case 3: return lenient::Boolean(m, at, s.trusts);
        case 4: return ReadList(m, at, s.selectedBy, ReadWord);
        default: return ReadFix(m, at, s.fix);
      }
    });
  });
}

// Kind and summary are read even when a trust store follows, though LayerOf then uses the store
// alone.
base::Error ReadFinding(const Value& v, const std::string& place, wireFinding& f) {
  static constexpr std::array<std::string_view, 3> names{"kind", "summary", "trust_store"};
  return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
    switch (n) {
      case 0: return lenient::String(m, at, f.kind, Null::Keeps);
      case 1: return lenient::String(m, at, f.summary, Null::Keeps);
      default: return ReadStore(m, at, f.trustStore);
    }
  });
}

base::Error ReadLayer(const Value& v, const std::string& place, wireLayer& l) {
  static constexpr std::array<std::string_view, 6> names{"id",     "name",   "status",
                                                         "reason", "detail", "findings"};
  return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
    switch (n) {
      case 0: return lenient::String(m, at, l.id, Null::Keeps);
      case 1: return lenient::String(m, at, l.name, Null::Keeps);
      case 2: return lenient::String(m, at, l.status, Null::Keeps);
      case 3: return lenient::String(m, at, l.reason, Null::Clears);
      case 4: return lenient::String(m, at, l.detail, Null::Keeps);
      default:
        // Merging deals with null before ReadList sees it, so a null here drops earlier findings,
        // whereas a null "selected_by" keeps the earlier list. A second array still replaces the
        // first whole, because ReadList does not append.
        return Merging(m, l.findings, [&](std::vector<wireFinding>& list) {
          return ReadList(m, at, list, ReadFinding);
        });
    }
  });
}

// Fills the model's own Verdict, which Decode copies unchanged. Only the layer is cleared by null.
base::Error ReadVerdict(const Value& v, const std::string& place, Verdict& out) {
  static constexpr std::array<std::string_view, 4> names{"status", "sentence", "layer",
                                                         "exit_code"};
  return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
    switch (n) {
      case 0: return lenient::String(m, at, out.Status, Null::Keeps);
      case 1: return lenient::String(m, at, out.Sentence, Null::Keeps);
      case 2: return lenient::String(m, at, out.Layer, Null::Clears);
      default: return lenient::Whole(m, at, out.ExitCode);
    }
  });
}

// The platform object has no record of its own; its two members go straight into the flat wire
// record, as those of "run" do.
base::Error ReadPlatform(const Value& v, const std::string& place, wire& w) {
  static constexpr std::array<std::string_view, 2> names{"os", "arch"};
  return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
    return lenient::String(m, at, n == 0 ? w.os : w.arch, Null::Keeps);
  });
}

base::Error ReadRun(const Value& v, const std::string& place, wire& w) {
  static constexpr std::array<std::string_view, 4> names{"duration_ms", "target", "privilege_level",
                                                         "platform"};
  return lenient::Members(v, place, names, [&](std::size_t n, const Value& m, const std::string& at) {
    switch (n) {
      case 0: return lenient::Whole(m, at, w.durationMS);
      case 1: return lenient::String(m, at, w.target, Null::Keeps);
      case 2: return lenient::String(m, at, w.privilege, Null::Keeps);
      default: return ReadPlatform(m, at, w);
    }
  });
}

// With a single name the index can only be 0, so it is ignored.
base::Error ReadTool(const Value& v, const std::string& place, wireHead& h) {
  static constexpr std::array<std::string_view, 1> names{"version"};
  return lenient::Members(v, place, names, [&](std::size_t, const Value& m, const std::string& at) {
    return lenient::String(m, at, h.version, Null::Keeps);
  });
}

// The top level; `whole` false reads the head alone and skips the rest.
base::Result<wire> Read(std::string_view text, bool whole) {
  static constexpr std::array<std::string_view, 5> names{"schema_version", "tool", "run", "verdict",
                                                         "layers"};
  // The whole text is parsed even when only the head is wanted, so broken JSON anywhere fails
  // ReadHead too.
  auto top = lenient::Parse(text);
  if (!top) return base::Fail(top.error());
  wire w;
  // Relies on "schema_version" and "tool" being the first two names. Members outside the span are
  // skipped as unknown, so their kinds go unchecked.
  const std::span<const std::string_view> read = whole ? std::span(names) : std::span(names).first(2);
  // The empty place marks the top level, which error messages call "the text". A top-level null
  // counts as an object with no members and gives an empty record.
  base::Error e = lenient::Members(*top, "", read, [&](std::size_t n, const Value& m, const std::string& at) {
    switch (n) {
      case 0: return lenient::String(m, at, w.head.schema, Null::Keeps);
      case 1: return ReadTool(m, at, w.head);
      case 2: return ReadRun(m, at, w);
      case 3: return ReadVerdict(m, at, w.verdict);
      default: return ReadList(m, at, w.layers, ReadLayer);
    }
  });
  if (e) return base::Fail(e);
  return w;
}

Store StoreOf(const wireStore& s) {
  // An unset answer has to be tested before it is dereferenced; the three outcomes are not
  // assessed, yes and no.
  Store store{.Runtime = s.runtime,
              .Instance = s.instance,
              .Anchors = s.anchors,
              .Trust = !s.trusts ? TrustNotAssessed : *s.trusts ? TrustYes : TrustNo,
              .ChosenBy = s.selectedBy};
  // Without a fix, these four fields keep the defaults that Store gives them.
  if (s.fix) {
    store.Command = s.fix->command;
    store.NeedsAdmin = s.fix->requiresElevation;
    store.Elevation = s.fix->elevation;
    store.Caveat = s.fix->caveat;
  }
  return store;
}

Layer LayerOf(const wireLayer& l) {
  Layer layer{.ID = l.id, .Name = l.name, .Status = l.status, .Reason = l.reason, .Detail = l.detail};
  // Findings that are null or absent count as an empty list, so the layer is still made.
  for (const wireFinding& f : l.findings.value_or(std::vector<wireFinding>{})) {
    // Report order is kept within Stores and within Findings, but not between them. For a store,
    // the finding's own kind and summary are dropped.
    if (f.trustStore) {
      layer.Stores.push_back(StoreOf(*f.trustStore));
    } else {
      layer.Findings.push_back({.Kind = f.kind, .Summary = f.summary});
    }
  }
  return layer;
}

}  // namespace

// Lets a caller learn the schema and version before deciding whether to decode the rest.
base::Result<Head> ReadHead(std::string_view report) {
  auto w = Read(report, false);
  if (!w) return base::Fail(w.error());
  return Head{.Schema = w->head.schema, .Version = w->head.version};
}

base::Result<Report> Decode(std::string_view report) {
  auto w = Read(report, true);
  if (!w) return base::Fail(w.error());
  Report r{.Schema = w->head.schema,
           .Target = w->target,
           .DurationMS = w->durationMS,
           .Privilege = w->privilege,
           .OS = w->os,
           .Arch = w->arch,
           .Version = w->head.version,
           .Verdict = w->verdict};
  // Layers stay in the report's order, and repeated ids are not merged.
  for (const wireLayer& l : w->layers) r.Layers.push_back(LayerOf(l));
  return r;
}

}  // namespace vantrel::gui::model
