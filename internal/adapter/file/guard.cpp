/*
 * Wraps a source, a listing and an alias lookup so that a path is judged before the inner
 * operation sees it. The three wrappers hand their call to Pass, which runs Refuse, and through it
 * CheckRemote, then the inner operation, and tells the record the outcome once per call.
 * CheckRemote tests the path as given first and the resolved path second. A wrapper keeps only
 * what it was built with, so nothing carries over from one path to the next.
 */
#include "internal/adapter/file/guard.hpp"

#include "internal/adapter/file/errors.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::file {
namespace {

void Tell(const Record& record, const std::string& path, bool read) {
  if (record) record(path, read);
}

// The checks before the path is reached; `reached` words the sentences
// ("opened", "reached").
base::Error CheckRemote(const std::string& path, const Resolve& resolve, std::string_view reached) {
  // This comes before resolve, because following the links of a remote path could already contact
  // the other host.
  if (IsRemote(path)) return RemotePath{path, ""}.AsError();
  if (!resolve) {
    return base::Errorf(
        "no way to resolve symbolic links was supplied, so {} was not {} - a link can point off "
        "this machine and "
        "the check for that cannot be skipped",
        path, reached);
  }
  base::Result<std::string> resolved = resolve(path);
  if (!resolved) {
    // An absent path passes: the operation itself reports the absence.
    if (IsNotExist(resolved.error())) return {};
    return base::Wrapf(
        resolved.error(),
        "{} could not be resolved, so whether it leads off this machine is unknown and it was not "
        "{}: {}",
        path, reached, resolved.error());
  }
  // Equal strings need no second look, as the path itself passed above. For /home/me/link
  // resolving to //fileserver/share/x the refusal carries both, the second as the link's target.
  if (*resolved != path && IsRemote(*resolved)) return RemotePath{path, *resolved}.AsError();
  return {};
}

// The checks with their refusal told to the record.
base::Error Refuse(const std::string& path, const Resolve& resolve, const Record& record,
                   std::string_view reached) {
  base::Error err = CheckRemote(path, resolve, reached);
  if (err) Tell(record, path, false);
  return err;
}

// Calls an inner operation after the remote refusal, telling the record.
template <class T>
base::Result<T> Pass(const std::string& path, const Resolve& resolve, const Record& record,
                     const std::function<base::Result<T>(const std::string&)>& inner,
                     base::Error missing, std::string_view reached = "reached") {
  if (base::Error refused = Refuse(path, resolve, record, reached)) return base::Fail(refused);
  if (!inner) {
    Tell(record, path, false);
    return base::Fail(missing);
  }
  // The inner operation gets the path as the caller gave it; the resolved form served only the
  // check.
  base::Result<T> got = inner(path);
  Tell(record, path, got.has_value());
  return got;
}

}  // namespace

bool IsRemote(std::string_view path) {
  path = base::TrimSpace(path);
  if (path.starts_with("//") || path.starts_with("\\\\")) return true;
  return path.size() > 1 && path.find("://", 1) != std::string_view::npos;
}

base::Error RefuseRemote(const std::string& path, const Resolve& resolve, const Record& record) {
  // A pass goes unrecorded here, since nothing has been read yet; Pass records that case after its
  // inner call.
  return Refuse(path, resolve, record, "reached");
}

base::Result<std::string> ReadFrom(const Source& source, const std::string& path) {
  // source is called without a test for emptiness, so it has to hold a callable; one made by
  // Guarded does.
  auto opened = source(path);
  if (!opened) return base::Fail(opened.error());
  auto bytes = ReadAll(**opened);
  (void)(*opened)->Close();
  return bytes;
}

Source Guarded(Source inner, Resolve resolve, std::int64_t limit, Record record) {
  return [inner = std::move(inner), resolve = std::move(resolve), limit,
          record = std::move(record)](const std::string& path) -> base::Result<StreamPtr> {
    base::Result<StreamPtr> opened = Pass<StreamPtr>(
        path, resolve, record, inner,
        base::Errorf("no file source was supplied, so {} could not be read", path), "opened");
    // By now the record has been told of a read, on the strength of the open alone; going over the
    // cap later shows up only in the stream's reads.
    if (!opened || limit <= 0) return opened;
    return Capped(std::move(*opened), path, limit);
  };
}

List GuardedList(List inner, Resolve resolve, Record record) {
  return [inner = std::move(inner), resolve = std::move(resolve), record = std::move(record)](
             const std::string& path) -> base::Result<std::vector<std::string>> {
    return Pass<std::vector<std::string>>(
        path, resolve, record, inner,
        base::Errorf("no directory source was supplied, so {} could not be listed", path));
  };
}

AppAlias GuardedAppAlias(AppAlias inner, Resolve resolve, Record record) {
  return [inner = std::move(inner), resolve = std::move(resolve),
          record = std::move(record)](const std::string& path) -> base::Result<std::string> {
    return Pass<std::string>(
        path, resolve, record, inner,
        base::Errorf("no way to read an app execution alias was supplied, so {} was not read",
                     path));
  };
}

}  // namespace vantrel::adapter::file
