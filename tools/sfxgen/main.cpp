// Synthesizes every sound effect and music loop of the game into one folder as WAV files.
// Usage: sfxgen <output-dir>. Prints nothing unless something goes wrong.

#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "music.h"
#include "songs.h"
#include "sound_effects.h"
#include "wav_writer.h"

namespace {

constexpr float kMusicPeak = 0.708f;  // -3 dBFS, matching the effects

void write_effects(const std::filesystem::path& out_dir) {
    using namespace upshot::sfxgen;
    for (const SoundEffect& effect : sound_effects()) {
        write_wav(out_dir / (std::string(effect.name) + ".wav"), finish_effect(effect), 1);
    }
}

/// Music is named after the scene that plays it.
void write_song(const std::filesystem::path& out_dir, const char* scene, upshot::sfxgen::Song (*compose)()) {
    using namespace upshot::sfxgen;
    write_wav(out_dir / (std::string(scene) + ".wav"), render_loop(compose(), kMusicPeak), 2);
}

void generate(const std::filesystem::path& out_dir) {
    using namespace upshot::sfxgen;
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) throw std::runtime_error("cannot create " + out_dir.string() + ": " + error.message());

    // The three jobs share nothing, so they run side by side; that keeps a sanitized debug build
    // from holding up the whole build. Every job is awaited before the first failure is rethrown.
    std::vector<std::future<void>> jobs;
    jobs.push_back(std::async(std::launch::async, write_effects, out_dir));
    jobs.push_back(std::async(std::launch::async, write_song, out_dir, "Main", main_theme));
    jobs.push_back(std::async(std::launch::async, write_song, out_dir, "Boss", boss_theme));
    std::exception_ptr first_failure;
    for (std::future<void>& job : jobs) {
        try {
            job.get();
        } catch (...) {
            if (!first_failure) first_failure = std::current_exception();
        }
    }
    if (first_failure) std::rethrow_exception(first_failure);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: sfxgen <output-dir>\n";
        return 2;
    }
    try {
        generate(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "sfxgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
