// Runs the real mixer, with its output going to a file.

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpindex.h"
#include "graphics/audio/music.h"
#include "graphics/audio/music_sdl.h"
#include "graphics/audio/rwops.h"
#include "graphics/audio/sound_sdl.h"
#include "support/sounds.h"
#include "support/testfiles.h"

namespace {
// A default id matches no running thread, so nothing is held until a test asks for it. Both
// variables are atomic because the mixer's thread reads the clock too.
std::atomic<std::thread::id> ticks_held_on;
std::atomic<int> zero_ticks_left = 0;
}  // namespace

// Stands in front of SDL's own, so that a test can make its thread read 0 a few times, as it does in SDL's first
// millisecond. The mixer's thread always reads the real count.
// NOLINTNEXTLINE(readability-identifier-naming)
Uint32 SDL_GetTicks() {
    if (std::this_thread::get_id() == ticks_held_on && zero_ticks_left > 0) {
        --zero_ticks_left;
        return 0;
    }
    // RTLD_NEXT finds the next definition after this one, which is SDL's. A plain call by name
    // would come back here without end.
    static const auto real = reinterpret_cast<decltype(&SDL_GetTicks)>(dlsym(RTLD_NEXT, "SDL_GetTicks"));
    return real();
}

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Waits for work done on the mixer's thread, for at most 4000 * 5 ms = 20 seconds of sleep. The
// condition is asked once more at the end, so it must bear being called repeatedly.
bool eventually(const std::function<bool()>& condition) {
    for (int tries = 0; tries < 4000 && !condition(); ++tries) SDL_Delay(5);
    return condition();
}

class Audio : public testing::Test {
protected:
    // The paths and the environment have to be in place before setupmusic(), which opens the audio
    // device. The disk driver writes the mixed sound to a file instead of playing it, and the
    // delay is its pause in milliseconds after each buffer.
    Audio() {
        workingdir = ".";
        game = "./quest";
        tmpdir = "temp/";
        makedir(tmpdir);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "output.raw", 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        setupmusic();
    }
    ~Audio() override {
        // Some tests have already closed the music by now, so closemusic() has to bear a second
        // call.
        closemusic();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Looks for any 16-bit sample louder than 200 in the whole output so far, so once it is true
    // it stays true for that output. A missing file counts as silence, and half a sample at the
    // end is ignored, since the mixer may still be writing.
    static bool heard() {
        const std::string output = read_file("output.raw").value_or("");
        for (std::size_t at = 0; at + 1 < output.size(); at += 2) {
            if (std::abs(load_le<std::int16_t>(output, at)) > 200) return true;
        }
        return false;
    }

    // Holds only the thread that calls it. Each read of the clock uses up one zero, and after that
    // the real time returns.
    static void hold_ticks_at_zero(int reads) {
        ticks_held_on = std::this_thread::get_id();
        zero_ticks_left = reads;
    }

    static void write_effects(int count) {
        for (int effect = 0; effect < count; ++effect) write_file(fmt::format("sfx{}.wav", effect), wav_beep());
    }
};

TEST_F(Audio, ABamSongIsHeardAndItsMidiFileGoesAtTheEnd) {
    EXPECT_THAT(musicbackendinfo, HasSubstr(" (22050Hz, Music decoders:"));
    write_file("quest.3", bam_song({60, 64, 67}));
    playsongnum(3);
    EXPECT_TRUE(eventually(heard)) << log_text();
    EXPECT_THAT(findfiles(tmpdir), ElementsAre("quest.3-11.bmd"));
    closemusic();
    EXPECT_THAT(findfiles(tmpdir), IsEmpty());
}

TEST_F(Audio, ABamSongIsConvertedAgainOnlyWhenItHasChanged) {
    const std::string midi_file = "temp/song0.bam-9.bmd";
    write_file("song0.bam", bam_song({60}));
    playsongnum(0);
    // The added mark shows whether the file was written again: a new conversion would lose it.
    const std::string marked = read_file(midi_file).value() + "mark";
    write_file(midi_file, marked);
    playsongnum(0);
    EXPECT_EQ(read_file(midi_file), marked);

    // The new song has one note like the old and gets the same MIDI file name, so the name alone
    // cannot tell that the song has changed.
    write_file("song0.bam", bam_song({72}));
    playsongnum(0);
    // 0x90 starts a note on the first MIDI channel, and 0x48 is key 72, the note of the new song.
    EXPECT_THAT(read_file(midi_file).value(), HasSubstr("\x90\x48"));
}

TEST_F(Audio, AMissingSongChangesNothingButABrokenOneStopsTheMusic) {
    write_file("song0.bam", bam_song({60}));
    write_file("song7.ogg", "neither is a song");
    write_file("song7.mp3", "neither is a song");
    playsongnum(0);
    playsongnum(1);
    EXPECT_TRUE(Mix_PlayingMusic());
    // Song 7 has two files, neither of them playable. The message below names the .mp3, so that is
    // the one chosen.
    playsongnum(7);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_THAT(log_text(), HasSubstr("Could not load song ./song7.mp3 : "));
}

TEST_F(Audio, APausedSongDoesNotResume) {
    write_file("tune.wav", wav_beep());
    EXPECT_EQ(get_music_volume(), 0.5F);
    set_music_volume(0.25F);
    loadsong("tune.wav");
    EXPECT_TRUE(Mix_PlayingMusic());
    // SDL_mixer counts volume up to 128, so 0.25 becomes 32. Passing -1 asks for the volume
    // without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    pausesong();
    resumesong();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(Audio, AnEffectIsHeardAndEnds) {
    write_file("sfx2.wav", wav_beep(440, 1));
    for (int repeat = 0; repeat < 20; ++repeat) {
        playsfx(2);
        // Each round starts only after the effect has ended, so every one of the 20 plays has to
        // finish by itself.
        ASSERT_TRUE(eventually([] { return !sfxisplaying(2); }));
    }
    EXPECT_TRUE(eventually(heard));
}

TEST_F(Audio, AnEffectPausesResumesAndStopsButDoesNotRestart) {
    write_effects(1);
    playsfx(0, true);
    // SDL_mixer marks a paused channel with the time of the pause, so a pause at tick 0 would look
    // like no pause at all. The effect must count as paused even when the clock starts by reading
    // 0.
    hold_ticks_at_zero(3);
    pausesfx(0);
    EXPECT_TRUE(sfxisplaying(0));
    EXPECT_TRUE(Mix_Paused(0));

    playsfx(0, false);  // A restart would end the looping.
    EXPECT_FALSE(Mix_Paused(0));
    // A second of output is 22050 frames of 4 bytes, two channels of 16 bits. The beep lasts only
    // 2205 frames, a tenth of that, so an effect that still plays afterwards must be looping.
    const std::int64_t one_second_on = file_length("output.raw") + std::int64_t{22050} * 4;
    ASSERT_TRUE(eventually([&] { return file_length("output.raw") > one_second_on; }));
    EXPECT_TRUE(sfxisplaying(0));

    stopsfx(0);
    EXPECT_FALSE(sfxisplaying(0));
    EXPECT_FALSE(Mix_Playing(0));
}

TEST_F(Audio, IdleEffectsGiveUpTheirSlotsInTurn) {
    write_effects(11);
    for (int effect = 0; effect < SoundSlotCount; ++effect) EXPECT_EQ(loadsound(effect), effect);
    playsfx(2, true);
    // Slot 2 is busy, so effects 8 and 9 take slots 1 and 3. Effect 1 has lost its slot to effect
    // 8 and can no longer be found.
    EXPECT_EQ(loadsound(8), 1);
    EXPECT_EQ(loadsound(9), 3);
    EXPECT_EQ(getslot(1), NoSoundSlot);

    // With every slot looping there is none to give up, so the load fails and says so in the log.
    for (int slot = 0; slot < SoundSlotCount; ++slot) sound_play(slot, true, SoundBy::Slot);
    EXPECT_EQ(loadsound(10), NoSoundSlot);
    EXPECT_THAT(log_text(), HasSubstr("LoadSound(\"./sfx10.wav\", 10) no more sound slots available"));

    resetsfx();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(loadsound(10), 0);
}

TEST_F(Audio, BadEffectsPlayNothing) {
    write_effects(1);
    // The .ogg is preferred to the good .wav of the same number, and its failure does not lead
    // back to the .wav.
    write_file("sfx0.ogg", "is tried first");
    playsfx(0);
    playsfx(-5);
    // Slots count from 0, so this is the first number past the end.
    sound_play(SoundSlotCount, false, SoundBy::Slot);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_THAT(log_text(), HasSubstr("Could not load sound ./sfx0.ogg : "));
}

TEST_F(Audio, ASongOrEffectThatIsNoRegularFileIsRefusedWithoutWaiting) {
    // Opening a pipe that nobody writes to would wait for ever, and /dev/zero has no end to read
    // to. Both have to be refused before they are read.
    ASSERT_EQ(mkfifo("song3.ogg", 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", "sfx4.wav"), 0);
    playsongnum(3);
    playsfx(4);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_THAT(log_text(), HasSubstr("Refused to open ./song3.ogg: a named pipe"));
    EXPECT_THAT(log_text(), HasSubstr("Refused to open ./sfx4.wav: a device"));
}

TEST_F(Audio, ASongOrEffectIsReadOnlyAsFarAsTheMixerNeeds) {
    constexpr off_t LargerThanAnyMemory = off_t{1} << 40;  // A tail of holes, which costs no disk.
    for (const char* name : {"tune.wav", "sfx2.wav"}) {
        write_file(name, wav_beep(440, 5000));  // Long enough to be playing still when it is asked.
        // The file claims 2^40 bytes, so reading it whole into memory would fail. The sound itself
        // is at the front, and its header says how long it is.
        ASSERT_EQ(truncate(name, LargerThanAnyMemory), 0);
    }
    loadsong("tune.wav");
    EXPECT_TRUE(Mix_PlayingMusic()) << log_text();
    playsfx(2);
    EXPECT_TRUE(sfxisplaying(2)) << log_text();
}

TEST_F(Audio, TheMixerCanReadALumpThroughAStream) {
    write_effects(1);
    const auto index = indexunlumpeddir(".");
    Lump& lump = *lumpindex_findlump(*index, "sfx0.wav");
    // The last argument makes the mixer close the stream when it is done, which is why the open
    // count must be back at 0 below.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(sdl_rwfromlump(lump), 1);
    ASSERT_NE(chunk, nullptr);
    // 2205 frames of 4 bytes, the size after conversion to the mixer's output format.
    EXPECT_EQ(chunk->alen, 2205 * 4);
    EXPECT_EQ(lump.opencount, 0);
    Mix_FreeChunk(chunk);
}

TEST(AudioDeathTest, WithoutADeviceTheGamePlaysInSilence) {
    // In a process of its own, because a failed start is never tried again.
    const auto play = [] {
        setenv("SDL_AUDIODRIVER", "none", 1);
        workingdir = ".";
        write_file("sfx0.wav", wav_beep());
        setupmusic();
        loadsong("sfx0.wav");
        playsfx(0, true);
        const bool playing = sfxisplaying(0);
        closemusic();
        // The exit code carries the answer to the parent process: 0 if no effect was playing.
        // _Exit skips the cleanup that belongs to the parent's test run.
        std::_Exit(playing ? 1 : 0);
    };
    EXPECT_EXIT(play(), testing::ExitedWithCode(0), "");
    EXPECT_THAT(log_text(), HasSubstr("Can't open audio : "));
}

TEST(MusicFormat, ComesFromTheExtension) {
    makedir("folder.ogg");
    // The extension is compared without regard to case. A song number with a leading zero is no
    // song number, and a folder is no song whatever it is called.
    const std::pair<const char*, MusicFormats> cases[] = {
        {"song.MP3", MusicFormats::Mp3},    {"song.s3m", MusicFormats::S3m}, {"game.12", MusicFormats::Bam},
        {"game.012", MusicFormats::None},   {"a.txt", MusicFormats::None},   {"", MusicFormats::None},
        {"folder.ogg", MusicFormats::None}, {"a.ogg/", MusicFormats::None},
    };
    for (const auto& [file, format] : cases) EXPECT_EQ(getmusictype(file), format) << file;
    EXPECT_THAT(log_text(), HasSubstr("unknown format: a.txt - txt"));
}

TEST(GuardedStream, IsClosedOnlyOnce) {
    // Static, because a lambda used as a plain C function pointer cannot capture. It is reset
    // below so that a repeated run starts from 0.
    static int closes;
    closes = 0;
    SDL_RWops stream{.close = [](SDL_RWops* /*stream*/) { return ++closes; }};
    safe_rwops(&stream);
    // Only this first close reaches the stream's own function. The next two, one through the guard
    // and one through SDL, must be caught.
    SDL_RWclose(&stream);
    safe_rwops_close(&stream);
    SDL_RWclose(&stream);
    EXPECT_EQ(closes, 1);
    EXPECT_THAT(log_text(), HasSubstr("caught double-close"));
}

}  // namespace
}  // namespace zyr
