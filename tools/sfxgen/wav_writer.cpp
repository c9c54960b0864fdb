#include "wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "clip.h"

namespace upshot::sfxgen {
namespace {

/// Appends little-endian integers; WAV is little-endian whatever the build machine is.
class ByteWriter {
public:
    explicit ByteWriter(std::size_t size) : bytes_(size) {}

    void text(const char (&four)[5]) {
        for (int i = 0; i < 4; ++i) bytes_[pos_++] = static_cast<unsigned char>(four[i]);
    }
    void u16(std::uint16_t v) {
        bytes_[pos_++] = static_cast<unsigned char>(v & 0xFF);
        bytes_[pos_++] = static_cast<unsigned char>(v >> 8);
    }
    void u32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes_[pos_++] = static_cast<unsigned char>((v >> shift) & 0xFF);
    }
    /// The samples as 16-bit integers, rounded and clamped.
    void pcm(const std::vector<float>& samples) {
        unsigned char* out = bytes_.data() + pos_;
        for (const float* s = samples.data(), *end = s + samples.size(); s != end; ++s) {
            const float clamped = std::clamp(*s, -1.0f, 1.0f);
            const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
            *out++ = static_cast<unsigned char>(v & 0xFF);
            *out++ = static_cast<unsigned char>(v >> 8);
        }
        pos_ += samples.size() * 2;
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t pos_ = 0;
};

constexpr std::size_t kHeaderBytes = 44;

/// The system's reason for a failed file operation; streams do not always leave one behind.
/// (std::strerror is avoided because the files are written from several threads.)
std::string reason_of(int error) {
    return error != 0 ? std::generic_category().message(error) : "write failed";
}

/// The whole file in memory: the clips are at most a few megabytes, and one write keeps error
/// handling in a single place.
std::vector<unsigned char> encode(const std::vector<float>& samples, int channels) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto block_align = static_cast<std::uint16_t>(channels * kBytesPerSample);

    ByteWriter out(kHeaderBytes + data_bytes);
    out.text("RIFF");
    out.u32(36 + data_bytes);
    out.text("WAVE");
    out.text("fmt ");
    out.u32(16);
    out.u16(1);  // integer PCM
    out.u16(static_cast<std::uint16_t>(channels));
    out.u32(kSampleRate);
    out.u32(kSampleRate * block_align);
    out.u16(block_align);
    out.u16(16);
    out.text("data");
    out.u32(data_bytes);
    out.pcm(samples);
    return out.bytes();
}

}  // namespace

void write_wav(const std::filesystem::path& path, const std::vector<float>& samples, int channels) {
    if (channels < 1 || channels > 2 || samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": sample count does not fit the channel count");
    }
    // RIFF sizes are 32-bit; nothing this tool makes comes near that, but a wrapped size would
    // produce a file every player rejects.
    if (samples.size() > (0xFFFFFFFFu - kHeaderBytes) / 2) {
        throw std::runtime_error("cannot write " + path.string() + ": too long for a WAV file");
    }
    const std::vector<unsigned char> bytes = encode(samples, channels);
    std::filesystem::path temp = path;
    temp += ".part";
    {
        errno = 0;
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file.is_open()) {
            throw std::runtime_error("cannot create " + temp.string() + ": " + reason_of(errno));
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();  // flushes, so a full disk shows up here
        if (!file) {
            const int failure = errno;
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string() + ": " + reason_of(failure));
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        const std::string reason = error.message();
        std::filesystem::remove(temp, error);
        throw std::runtime_error("cannot move " + temp.string() + " to " + path.string() + ": " + reason);
    }
}

}  // namespace upshot::sfxgen
