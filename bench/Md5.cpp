// MD5 throughput of ours against OpenSSL's, on messages from one block to a megabyte.
#include <openssl/evp.h>

#include <random>
#include <string>

#include "bench/RatioReporter.h"
#include "foundation/bytes/Md5.h"

namespace {

std::string RandomBytes(size_t size)
{
    std::mt19937 random(42);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

void Ours(benchmark::State& state, size_t size)
{
    const std::string bytes = RandomBytes(size);
    for (auto _ : state) {
        Md5 md5;
        md5.Update(bytes.data(), bytes.size());
        md5.Final();
        benchmark::DoNotOptimize(md5.Digest());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void Peer(benchmark::State& state, size_t size)
{
    const std::string bytes = RandomBytes(size);
    // The digest is fetched once, as a program hashing many messages keeps it: EVP_md5() in the
    // loop would look it up in the provider again at every message.
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(context, md5, nullptr);
        EVP_DigestUpdate(context, bytes.data(), bytes.size());
        EVP_DigestFinal_ex(context, digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(context);
    EVP_MD_free(md5);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

const int registered = [] {
    for (const size_t size : { size_t(64), size_t(4096), size_t(1) << 20 }) {
        const std::string name = "md5 " + std::to_string(size) + " bytes";
        benchmark::RegisterBenchmark((name + " [ours]").c_str(), Ours, size);
        benchmark::RegisterBenchmark((name + " [peer]").c_str(), Peer, size);
    }
    return 0;
}();

} // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv); }
