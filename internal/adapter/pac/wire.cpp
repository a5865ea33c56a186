#include "internal/adapter/pac/wire.hpp"

#include <algorithm>
#include <cstring>

#include "internal/base/base64.hpp"
#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::adapter::pac {

const base::Error errLineTooLong = base::Error::New("a line longer than this program reads");
const base::Error errEndOfInput = base::Error::New("end of input");
const base::Error errUnexpectedEnd = base::Error::New("unexpected end of input");

namespace {

namespace js = tool::jsontext;

// Our own records never fail to encode: numbers come from integers and
// strings are escaped.
std::string Finished(js::Writer& w) { return w.Finish().value_or(std::string()); }

void Bytes(js::Writer& w, std::string_view key, std::string_view bytes) {
  w.Key(key);
  w.String(base::EncodeBase64(bytes));
}

void Texts(js::Writer& w, std::string_view key, const std::vector<std::string>& list) {
  w.Key(key);
  w.BeginArray();
  for (const std::string& s : list) w.String(s);
  w.EndArray();
}

void WriteResult(js::Writer& w, const core::pac::Result& r) {
  w.BeginObject();
  w.Key("outcome");
  w.String(r.Outcome.String());
  Bytes(w, "raw", r.Raw);
  Bytes(w, "detail", r.Detail);
  w.Key("used_randomness");
  w.Bool(r.UsedRandomness);
  w.Key("used_clock");
  w.Bool(r.UsedClock);
  Texts(w, "unanswered", r.Unanswered.value_or(std::vector<std::string>{}));
  Texts(w, "asked", r.Asked.value_or(std::vector<std::string>{}));
  w.Key("lookups_exhausted");
  w.Bool(r.LookupsExhausted);
  w.Key("lookups_failed");
  w.Bool(r.LookupsFailed);
  w.EndObject();
}

// Reading one object's members by type; a member that is missing or null
// keeps its zero value, one of another type fails the record.
class Fields {
 public:
  explicit Fields(const js::Value& v) : v_(v) {}
  bool ok() const { return ok_; }

  void Int(std::string_view k, std::int64_t& out) {
    if (const js::Value* f = Present(k)) Take(f->Int64(), out);
  }
  void Uint(std::string_view k, std::uint64_t& out) {
    if (const js::Value* f = Present(k)) Take(f->Uint64(), out);
  }
  void Bool(std::string_view k, bool& out) {
    if (const js::Value* f = Present(k)) {
      if (f->Kind != js::Kind::Boolean) ok_ = false;
      out = f->Text == "true";
    }
  }
  void Text(std::string_view k, std::string& out) {
    if (const js::Value* f = Present(k)) {
      if (f->Kind != js::Kind::String) ok_ = false;
      out = f->Text;
    }
  }
  void Bytes(std::string_view k, std::string& out) {
    std::string text;
    Text(k, text);
    if (ok_) Take(base::DecodeBase64Strict(text), out);
  }
  void Texts(std::string_view k, std::vector<std::string>& out) {
    const js::Value* f = Present(k);
    if (!f) return;
    if (f->Kind != js::Kind::Array) ok_ = false;
    for (const js::Value& item : f->Items) {
      if (item.Kind != js::Kind::String) ok_ = false;
      out.push_back(item.Text);
    }
  }
  const js::Value* Present(std::string_view k) const {
    const js::Value* f = v_.Get(k);
    return f && f->Kind != js::Kind::Null ? f : nullptr;
  }

 private:
  template <class T, class U>
  void Take(const base::Result<T>& r, U& out) {
    if (r) out = *r;
    else ok_ = false;
  }

  const js::Value& v_;
  bool ok_ = true;
};

const base::Error errUnreadable = base::Error::New("the line is not a record of this protocol");

base::Result<js::Value> Object(std::string_view line) {
  base::Result<js::Parsed> parsed = js::Parse(line);
  if (!parsed) return base::Fail(parsed.error());
  if (parsed->Value.Kind != js::Kind::Object) return base::Fail(errUnreadable);
  return std::move(parsed->Value);
}

base::Result<core::pac::Result> ReadResult(const js::Value& v) {
  if (v.Kind != js::Kind::Object) return base::Fail(errUnreadable);
  Fields f(v);
  core::pac::Result r;
  std::string outcome;
  std::vector<std::string> unanswered, asked;
  f.Text("outcome", outcome);
  f.Bytes("raw", r.Raw);
  f.Bytes("detail", r.Detail);
  f.Bool("used_randomness", r.UsedRandomness);
  f.Bool("used_clock", r.UsedClock);
  f.Texts("unanswered", unanswered);
  f.Texts("asked", asked);
  f.Bool("lookups_exhausted", r.LookupsExhausted);
  f.Bool("lookups_failed", r.LookupsFailed);
  if (!f.ok()) return base::Fail(errUnreadable);
  r.Outcome = core::pac::Outcome(outcome);
  r.Unanswered = std::move(unanswered);
  r.Asked = std::move(asked);
  return r;
}

}  // namespace

std::string Encode(const Request& r) {
  js::Writer w(js::Style{js::Escaping::Standard}, r.source.size() * 4 / 3 + 512);
  w.BeginObject();
  w.Key("protocol");
  w.Int(r.protocol);
  w.Key("program");
  w.String(r.program);
  Bytes(w, "source", r.source);
  Bytes(w, "url", r.url);
  Bytes(w, "host", r.host);
  w.Key("budget_ns");
  w.Int(r.budget_ns);
  w.Key("ceiling");
  w.Uint(r.ceiling);
  for (const auto& [key, value] : {std::pair{"max_source", r.max_source}, {"max_stack", r.max_stack},
                                   {"max_lookups", r.max_lookups}, {"max_answer", r.max_answer},
                                   {"max_directives", r.max_directives}}) {
    w.Key(key);
    w.Int(value);
  }
  w.Key("resolver");
  w.Bool(r.resolver);
  w.Key("clock");
  w.Bool(r.clock);
  w.Key("now_unix_ns");
  w.Int(r.now_unix_ns);
  w.EndObject();
  return Finished(w);
}

std::string Encode(const ChildLine& l) {
  js::Writer w(js::Style{js::Escaping::Standard});
  w.BeginObject();
  if (l.lookup) {
    w.Key("lookup");
    w.String(*l.lookup);
  }
  if (l.result) {
    w.Key("result");
    WriteResult(w, *l.result);
  }
  if (!l.refused.empty()) {
    w.Key("refused");
    w.String(l.refused);
  }
  w.EndObject();
  return Finished(w);
}

std::string Encode(const LookupAnswer& a) {
  js::Writer w(js::Style{js::Escaping::Standard});
  w.BeginObject();
  Texts(w, "addresses", a.addresses);
  if (!a.failure.empty()) {
    w.Key("failure");
    w.String(a.failure);
  }
  w.EndObject();
  return Finished(w);
}

base::Result<Request> DecodeRequest(std::string_view line) {
  base::Result<js::Value> v = Object(line);
  if (!v) return base::Fail(v.error());
  Fields f(*v);
  Request r;
  f.Int("protocol", r.protocol);
  f.Text("program", r.program);
  f.Bytes("source", r.source);
  f.Bytes("url", r.url);
  f.Bytes("host", r.host);
  f.Int("budget_ns", r.budget_ns);
  f.Uint("ceiling", r.ceiling);
  f.Int("max_source", r.max_source);
  f.Int("max_stack", r.max_stack);
  f.Int("max_lookups", r.max_lookups);
  f.Int("max_answer", r.max_answer);
  f.Int("max_directives", r.max_directives);
  f.Bool("resolver", r.resolver);
  f.Bool("clock", r.clock);
  f.Int("now_unix_ns", r.now_unix_ns);
  if (!f.ok()) return base::Fail(errUnreadable);
  return r;
}

base::Result<ChildLine> DecodeChildLine(std::string_view line) {
  base::Result<js::Value> v = Object(line);
  if (!v) return base::Fail(v.error());
  Fields f(*v);
  ChildLine l;
  if (f.Present("lookup")) {
    l.lookup.emplace();
    f.Text("lookup", *l.lookup);
  }
  f.Text("refused", l.refused);
  if (!f.ok()) return base::Fail(errUnreadable);
  if (const js::Value* r = f.Present("result")) {
    base::Result<core::pac::Result> result = ReadResult(*r);
    if (!result) return base::Fail(result.error());
    l.result = std::move(*result);
  }
  return l;
}

base::Result<LookupAnswer> DecodeLookupAnswer(std::string_view line) {
  base::Result<js::Value> v = Object(line);
  if (!v) return base::Fail(v.error());
  Fields f(*v);
  LookupAnswer a;
  f.Texts("addresses", a.addresses);
  f.Text("failure", a.failure);
  if (!f.ok()) return base::Fail(errUnreadable);
  return a;
}

base::Result<std::string> LineReader::ReadLine(std::size_t limit) {
  std::string line;
  for (;;) {
    if (begin_ == end_) {
      file::ReadResult got = in_.Read(buf_);
      if (got.count == 0) {
        if (got.err) return base::Fail(got.err);
        return base::Fail(line.empty() ? errEndOfInput : errUnexpectedEnd);
      }
      begin_ = 0;
      end_ = got.count;
    }
    const char* start = buf_.data() + begin_;
    const char* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    const std::size_t take = feed ? static_cast<std::size_t>(feed - start) + 1 : end_ - begin_;
    // The line and its line feed may hold limit + 1 bytes.
    if (line.size() + take > limit + 1) return base::Fail(errLineTooLong);
    line.append(start, feed ? take - 1 : take);
    begin_ += take;
    if (feed) return line;
  }
}

}  // namespace vantrel::adapter::pac
