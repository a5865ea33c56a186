// The certificate tool over long chains and over the system's CA bundle,
// from the bytes to the tool document, as `vantrel tool cert --json` does.
// The chains are made here: 630 Ed25519 certificates under one subject, each
// issued by the next and the last self-signed, about 250 KB of PEM, so every
// issuer search meets a name that matches at each try. Run by hand:
//   build/cert_chain_bench [--save=FOLDER] [benchmark flags]
// --save writes the chains there as PEM files, to time `vantrel tool cert
// --file` of another build on the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <iostream>
#include <string>
#include <vector>

#include "internal/base/instant.hpp"
#include "internal/tool/cert/cert.hpp"
#include "internal/tool/certfacts/openssl.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/document.hpp"

namespace certfacts = vantrel::tool::certfacts;
namespace spec = vantrel::tool::spec;

namespace {

constexpr int kCount = 630;

struct Made {
  certfacts::PKeyPtr key;
  certfacts::X509Ptr cert;
};

// An 8-byte key identifier: the start of the key's SHA-256, short enough
// that 630 certificates stay inside the tool's 256 KiB.
void AddKeyID(X509* cert, int nid, EVP_PKEY* key) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  unsigned char raw[64];
  std::size_t raw_length = sizeof raw;
  EVP_PKEY_get_raw_public_key(key, raw, &raw_length);
  EVP_Digest(raw, raw_length, digest, &length, EVP_sha256(), nullptr);
  certfacts::Owned<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free> id(ASN1_OCTET_STRING_new());
  ASN1_OCTET_STRING_set(id.get(), digest, 8);
  if (nid == NID_subject_key_identifier) {
    X509_add1_ext_i2d(cert, nid, id.get(), 0, X509V3_ADD_DEFAULT);
    return;
  }
  certfacts::Owned<AUTHORITY_KEYID, AUTHORITY_KEYID_free> authority(AUTHORITY_KEYID_new());
  authority->keyid = id.release();
  X509_add1_ext_i2d(cert, nid, authority.get(), 0, X509V3_ADD_DEFAULT);
}

// Certificate `serial`, issued by `issuer` (itself when null).
Made Issue(int serial, const Made* issuer, bool key_ids) {
  Made m;
  certfacts::Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
  EVP_PKEY* key = nullptr;
  EVP_PKEY_keygen_init(context.get());
  EVP_PKEY_keygen(context.get(), &key);
  m.key.reset(key);
  m.cert.reset(X509_new());
  X509* c = m.cert.get();
  X509_set_version(c, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Chain"), -1, -1, 0);
  X509_set_issuer_name(c, name);
  X509_gmtime_adj(X509_getm_notBefore(c), 0);
  X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24 * 365);
  X509_set_pubkey(c, key);
  EVP_PKEY* signer = issuer != nullptr ? issuer->key.get() : key;
  if (key_ids) {
    AddKeyID(c, NID_subject_key_identifier, key);
    AddKeyID(c, NID_authority_key_identifier, signer);
  }
  X509_sign(c, signer, nullptr);
  return m;
}

std::string PEM(const std::vector<Made>& chain, const std::vector<int>& order) {
  certfacts::Owned<BIO, BIO_free> out(BIO_new(BIO_s_mem()));
  for (int i : order) PEM_write_bio_X509(out.get(), chain[static_cast<std::size_t>(i)].cert.get());
  char* data = nullptr;
  const long length = BIO_get_mem_data(out.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

struct Inputs {
  std::string in_order, leaf_then_reversed, no_ids_leaf_then_reversed, bundle;
};

Inputs& Made630() {
  static Inputs inputs = [] {
    Inputs in;
    for (bool key_ids : {true, false}) {
      // chain[i] is issued by chain[i + 1]; the last issued itself.
      std::vector<Made> chain(kCount);
      chain[kCount - 1] = Issue(kCount, nullptr, key_ids);
      for (int i = kCount - 2; i >= 0; --i) chain[i] = Issue(i + 1, &chain[i + 1], key_ids);
      std::vector<int> order(kCount);
      for (int i = 0; i < kCount; ++i) order[i] = i;
      if (key_ids) in.in_order = PEM(chain, order);
      std::reverse(order.begin() + 1, order.end());
      (key_ids ? in.leaf_then_reversed : in.no_ids_leaf_then_reversed) = PEM(chain, order);
    }
    std::ifstream bundle("/etc/ssl/certs/ca-certificates.crt", std::ios::binary);
    in.bundle.assign(std::istreambuf_iterator<char>(bundle), {});
    return in;
  }();
  return inputs;
}

// Decode and the document the tool front writes with --json.
void Answer(benchmark::State& state, const std::string& input) {
  if (input.empty() || input.size() > 262144) {
    state.SkipWithError("the input is empty or larger than the tool's 256 KiB");
    return;
  }
  const auto now = vantrel::base::Instant::FromUnix(1'800'000'000);
  for (auto _ : state) {
    auto outcome = vantrel::tool::cert::Decode(input, now);
    if (!outcome) {
      state.SkipWithError(outcome.error().Message().c_str());
      break;
    }
    auto document = spec::NewDocument(*spec::Find("cert"), "bench", "2027-01-15T08:00:00Z", *outcome);
    if (!document) {
      state.SkipWithError(document.error().Message().c_str());
      break;
    }
    auto text = document->Marshal();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void ChainInOrder(benchmark::State& state) { Answer(state, Made630().in_order); }
void ChainLeafThenReversed(benchmark::State& state) { Answer(state, Made630().leaf_then_reversed); }
// No key identifiers, and each issuer last among the rest: every try is a
// signature check, and the search stays quadratic in the count.
void ChainLeafThenReversedWithoutKeyIDs(benchmark::State& state) {
  Answer(state, Made630().no_ids_leaf_then_reversed);
}
void SystemBundle(benchmark::State& state) { Answer(state, Made630().bundle); }

BENCHMARK(ChainInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainLeafThenReversed)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainLeafThenReversedWithoutKeyIDs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SystemBundle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  std::string save;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--save=")) {
      save = a.substr(7);
    } else {
      rest.push_back(argv[i]);
    }
  }
  certfacts::StartOpenSSL();
  if (!save.empty()) {
    const Inputs& in = Made630();
    std::ofstream(save + "/chain-in-order.pem", std::ios::binary) << in.in_order;
    std::ofstream(save + "/chain-leaf-then-reversed.pem", std::ios::binary) << in.leaf_then_reversed;
    std::ofstream(save + "/chain-no-key-ids.pem", std::ios::binary) << in.no_ids_leaf_then_reversed;
    std::cerr << "wrote three chains of " << in.in_order.size() << ", " << in.leaf_then_reversed.size()
              << " and " << in.no_ids_leaf_then_reversed.size() << " bytes to " << save << "\n";
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
