/*
 * Reads git's configuration in order of precedence, system file, global files, then command pairs
 * from the environment, into one Settings where a later assignment replaces an earlier one.
 * Reader::File parses a file and hands each entry to Apply, which stores it, notes it as
 * conditional, or follows an include back into File. Once settings_.Unreadable holds a sentence,
 * no further file or entry is taken in. What depends on a condition or an address goes to
 * settings_.Conditional and leaves the plain values alone.
 */
#include "internal/adapter/probe/git/settings.hpp"

#include <cerrno>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/git/keys.hpp"
#include "internal/adapter/probe/git/paths.hpp"
#include "internal/adapter/probe/git/scanner.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::probe::git {
namespace {

constexpr int kMostFiles = 256;  // configuration files tried for one installation
constexpr int kDeepest = 10;     // git's own limit on nested includes

// An error of another type gives a null pointer and does not count as a permission failure.
bool IsPermission(const base::Error& err) {
  const file::PathError* p = base::As<file::PathError>(err);
  return p != nullptr && (p->Errno == EACCES || p->Errno == EPERM);
}

// Pointers to the two members that belong to one variable, so that Assign can write value and
// level together.
struct Field {
  std::string Settings::*value;
  std::string Settings::*level;
};

// The name must be lower-case and one of the known keys, which Apply checks first. Any name
// without a line here falls through to CheckRevoke, so a new key needs its own line.
Field FieldOf(std::string_view variable) {
  if (variable == "sslbackend") return {&Settings::Backend, &Settings::BackendLevel};
  if (variable == "sslcainfo") return {&Settings::CAInfo, &Settings::CAInfoLevel};
  if (variable == "sslcapath") return {&Settings::CAPath, &Settings::CAPathLevel};
  if (variable == "sslverify") return {&Settings::Verify, &Settings::VerifyLevel};
  if (variable == "schannelusesslcainfo") return {&Settings::UseCAInfo, &Settings::UseCAInfoLevel};
  return {&Settings::CheckRevoke, &Settings::CheckRevokeLevel};
}

// Where the entries being applied come from.
struct Origin {
  std::string place;      // as sentences name it
  std::string including;  // the file holding them; empty for a command pair
  // An included file takes over the level of the file that names it.
  std::string level;
  int depth = 0;
  std::string condition;  // the sentence of the condition they are under; empty: none
};

// A path value expanded, or the clause saying why it cannot be.
struct Expanded {
  // The path counts only while failure is empty.
  std::string path;
  std::string failure;
  bool absent = false;  // an optional path that is missing
};

// Serves one Read, which moves the settings out at the end. It keeps references to the source and
// the environment, so both must outlive it.
class Reader {
 public:
  Reader(const file::Source& source, const Environment& env) : source_(source), env_(env), home_(GitHome(env)) {}

  Settings Read(const std::string& ownSystemConfig) {
    const std::optional<std::string> system = SystemPath(ownSystemConfig);
    // No value means a stop has been recorded; an empty path means there is no system file to
    // read, and File returns at once on it.
    if (!system) return std::move(settings_);
    File(*system, *system, "system", 0, "", false);
    // The list is made after the system file has been read, so a stop there leaves it empty.
    // Global files are read leniently: one that may not be opened is passed over like a missing
    // one.
    for (const std::string& path : GlobalPaths()) File(path, path, "global", 0, "", true);
    Commands();
    if (!env_.Parameters.empty()) {
      Stop("GIT_CONFIG_PARAMETERS is set, which carries configuration git was given with -c, and this program does not read it");
    }
    return std::move(settings_);
  }

 private:
  bool Stopped() const { return !settings_.Unreadable.empty(); }

  // The first reason stays, so a later step may call this without hiding what stopped the reading.
  void Stop(std::string sentence) {
    if (!Stopped()) settings_.Unreadable = std::move(sentence);
  }

  // The first sentence noted for a key is kept and later ones are dropped.
  void Mark(const std::string& key, std::string sentence) { settings_.Conditional.try_emplace(key, std::move(sentence)); }

  // Outside a condition a failure stops everything; inside one it is only
  // noted, since whether git would meet it is not known.
  void Refuse(const std::string& condition, const std::string& sentence) {
    if (condition.empty()) {
      Stop(sentence);
    } else {
      // The empty key stands for a failure that belongs to no single variable.
      Mark("", condition + ", and " + sentence);
    }
  }

  std::optional<std::string> SystemPath(const std::string& own) {
    if (env_.NoSystem.Set) {
      const std::optional<bool> off = Boolean(env_.NoSystem.Value);
      if (!off) {
        Stop(fmt::format("GIT_CONFIG_NOSYSTEM is {}, which this program does not read as true or false",
                         base::Quote(env_.NoSystem.Value)));
        return std::nullopt;
      }
      // A false value falls through to the usual choice below, as if the variable were not set.
      if (*off) return "";
    }
    return env_.SystemConfig.Set ? env_.SystemConfig.Value : own;
  }

  std::vector<std::string> GlobalPaths() {
    if (Stopped()) return {};
    // When set, this replaces both usual files, even if it is empty and so names no file.
    if (env_.GlobalConfig.Set) return {env_.GlobalConfig.Value};
    if (!home_.why.empty()) {
      Stop(home_.why);
      return {};
    }
    std::vector<std::string> paths;
    // The file in the home directory itself comes last, so it overrides this one. With
    // XDG_CONFIG_HOME set, .config under the home directory is not tried.
    if (!env_.XDGConfigHome.empty()) {
      paths.push_back(Native(env_, env_.XDGConfigHome + "/git/config"));
    } else if (home_.known) {
      paths.push_back(Native(env_, home_.path + "/.config/git/config"));
    }
    if (home_.known) paths.push_back(Native(env_, home_.path + "/.gitconfig"));
    return paths;
  }

  void Commands() {
    if (Stopped()) return;
    if (!env_.CommandsBroken.empty()) {
      Stop(env_.CommandsBroken);
      return;
    }
    for (std::size_t n = 0; n < env_.Commands.size() && !Stopped(); ++n) {
      const Command& pair = env_.Commands[n];
      Canonical key = CanonicalKey(pair.Key);
      if (!key.failure.empty()) {
        Stop(fmt::format("GIT_CONFIG_KEY_{} is {}, which {}, and git stops there", n, base::Quote(pair.Key),
                         key.failure));
        return;
      }
      // A pair counts as having a value even when that is empty, so an empty boolean is not turned
      // into "true". The empty file name makes Include refuse a relative path here.
      Apply(Entry{std::move(key.key), pair.Value, true}, Origin{fmt::format("GIT_CONFIG_KEY_{}", n), "", "command", 0, ""});
    }
  }

  void File(const std::string& path, const std::string& place, const std::string& level, int depth,
            const std::string& condition, bool lenient) {
    if (Stopped() || path.empty()) return;
    // Missing files count too. Under a condition Refuse does not stop the reading, so this ceiling
    // is what bounds files that include several others again and again.
    if (++reads_ > kMostFiles) {
      Refuse(condition, fmt::format("{} is one more configuration file than the {} this program reads for one installation, so what the rest would set was not established",
                                    place, kMostFiles));
      return;
    }
    const base::Result<std::string> data = file::ReadFrom(source_, path);
    if (!data) {
      if (file::IsNotExist(data.error()) || (lenient && IsPermission(data.error()))) return;
      Refuse(condition, fmt::format("{} could not be read to the end: {}", place, data.error()));
      return;
    }
    // Tested after the read, so a missing file too deep is passed over like any other. Files at
    // the top have depth 0; depth 10 is still read and 11 is refused.
    if (depth > kDeepest) {
      Refuse(condition, fmt::format("{} is included more than {} deep, and git stops there", place, kDeepest));
      return;
    }
    const Parsed parsed = ParseConfig(*data);
    if (parsed.line != 0) {
      Refuse(condition, fmt::format("line {} of {} is not configuration git can read, and git stops there", parsed.line, place));
      return;
    }
    const Origin origin{place, path, level, depth, condition};
    for (const Entry& entry : parsed.entries) {
      // Applying an entry can stop the reading, directly or through an include, so this is asked
      // before each one.
      if (Stopped()) return;
      Apply(entry, origin);
    }
  }

  void Apply(const Entry& entry, const Origin& origin) {
    const Split key = SplitKey(entry.key);
    // [http ""] names no address, and git's address matching skips it.
    if (key.section == "http" && key.hasSubsection && key.subsection.empty()) return;
    if (key.section == "http" && KeyNames().contains(key.variable)) {
      const std::string variable(key.variable);
      // The condition is tested before the subsection, so a key under both is noted with the
      // condition's sentence. Neither case changes the plain value.
      if (!origin.condition.empty()) {
        Mark(variable, fmt::format("{}, and {} sets {} there", origin.condition, origin.place, Spelled(variable)));
      } else if (key.hasSubsection) {
        Mark(variable, fmt::format("{} sets {} for {} only, and whether that is the address being diagnosed is not checked here",
                                   origin.place, Spelled(variable), key.subsection));
      } else {
        Set(variable, entry, origin);
      }
    } else if (key.section == "include" && !key.hasSubsection && key.variable == "path") {
      Include(entry, origin, "");
    } else if (key.section == "includeif" && key.hasSubsection && key.variable == "path") {
      Include(entry, origin, key.subsection);
    }
  }

  // Reached only for entries outside any condition, which is why it calls Stop directly and not
  // Refuse.
  void Set(const std::string& variable, const Entry& entry, const Origin& origin) {
    const Field field = FieldOf(variable);
    if (variable == "sslcainfo" || variable == "sslcapath") {
      if (!entry.hasValue) {
        Stop(fmt::format("{} sets {} with no value, and git stops there", origin.place, Spelled(variable)));
        return;
      }
      const Expanded path = Pathname(entry.value);
      if (!path.failure.empty()) {
        Stop(fmt::format("{} sets {} to {}, and {}", origin.place, Spelled(variable), base::Quote(entry.value), path.failure));
        return;
      }
      // A missing optional path forgets what earlier files set.
      Assign(field, path.path, path.absent ? "" : origin.level);
    } else if (variable == "sslbackend" && !entry.hasValue) {
      // An empty level means unset, so a backend named without "=" forgets the earlier one.
      Assign(field, "", "");
    } else {
      // A boolean written without "=" is true.
      Assign(field, entry.hasValue ? entry.value : "true", origin.level);
    }
  }

  void Assign(const Field& field, std::string value, std::string level) {
    // Value and level are kept in step: without a level there is no value. An empty value with a
    // level is still a setting that was written.
    if (level.empty()) value.clear();
    settings_.*field.value = std::move(value);
    settings_.*field.level = std::move(level);
  }

  // For ":(optional)~/ca.pem" the prefix is cut first, then ~ is expanded, and the result is
  // looked up. The prefix excuses a missing file but not a path that cannot be expanded.
  Expanded Pathname(std::string_view value) {
    constexpr std::string_view kOptional = ":(optional)";
    const bool optional = value.starts_with(kOptional);
    if (optional) value.remove_prefix(kOptional.size());
    Expanded out = Interpolate(value);
    if (out.failure.empty() && optional && Missing(out.path)) out.absent = true;
    return out;
  }

  bool Missing(const std::string& path) {
    if (path.empty()) return true;
    auto opened = source_(path);
    if (opened) {
      (void)(*opened)->Close();
      return false;
    }
    // Failures other than absence, such as a denied open, count as present, so the path stays set.
    return file::IsNotExist(opened.error());
  }

  Expanded Interpolate(std::string_view value) {
    if (value.starts_with("%(prefix)/")) {
      return {"", "that is under git's install prefix, which this program does not follow"};
    }
    if (!value.starts_with('~')) return {std::string(value), ""};
    const std::size_t slash = value.find('/');
    // For "~other/ca.pem" the slash is at 6, so the five characters "other" are the account. For
    // "~/ca.pem" the length is 0, and a lone "~" also gives an empty account, meaning the user's
    // own home.
    const std::string_view account = value.substr(1, slash == std::string_view::npos ? slash : slash - 1);
    if (!account.empty()) {
      return {"", "that names another account's home directory, which this program does not look up"};
    }
    if (!home_.why.empty()) return {"", home_.why};
    if (!home_.known) return {"", "git has no home directory to expand ~ with, and it stops there"};
    return {Native(env_, home_.path + std::string(value.substr(1))), ""};
  }

  void Include(const Entry& entry, const Origin& origin, std::string_view own) {
    std::string condition = origin.condition;
    // A nested include keeps the outermost condition.
    if (condition.empty() && !own.empty()) {
      condition = fmt::format("{} includes {} only when {} holds", origin.place, base::Quote(entry.value), base::Quote(own));
    }
    if (!entry.hasValue) {
      Refuse(condition, fmt::format("{} names an include with no path, and git stops there", origin.place));
      return;
    }
    const Expanded expanded = Interpolate(entry.value);
    if (!expanded.failure.empty()) {
      Refuse(condition, fmt::format("{} includes {}, and {}", origin.place, base::Quote(entry.value), expanded.failure));
      return;
    }
    std::string path = expanded.path;
    // A relative path is taken from the directory of the file holding the include, so it needs
    // such a file. DirectoryOf's result is joined with no separator added here.
    if (!Absolute(env_, path)) {
      if (origin.including.empty()) {
        Refuse(condition, fmt::format("{} includes the relative path {}, which git refuses outside a file", origin.place,
                                      base::Quote(entry.value)));
        return;
      }
      path = DirectoryOf(env_, origin.including) + path;
    }
    // Not lenient, unlike the global files: an included file that may not be opened is refused.
    // The greater depth is what ends a file that includes itself.
    File(path, path, origin.level, origin.depth + 1, condition, false);
  }

  const file::Source& source_;
  const Environment& env_;
  const Home home_;
  Settings settings_;
  // Shared by all levels and nested includes of one Read, never reset between them.
  int reads_ = 0;
};

}  // namespace

Settings ReadSettings(const file::Source& source, const std::string& systemConfig, const Environment& env) {
  return Reader(source, env).Read(systemConfig);
}

}  // namespace vantrel::adapter::probe::git
