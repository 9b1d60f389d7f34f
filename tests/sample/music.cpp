// The tunes and the sound effects. A beat is an eighth note.

#include "sample/contents.h"
#include "sample/notation.h"

namespace zyr::sample {
namespace {

using enum Instrument;

// A slow waltz in F.
std::string lantern_waltz() {
    // Each bar has six beats, and both parts have 16 bars, so 96 beats at 200 a minute last 28.8
    // seconds. The harp plays on every beat for most of the tune while the flute holds its longer
    // notes above it.
    return song_file(200, {
                              {Flute, 96,
                               "C5 - F5 - G5 - | A5 - - - G5 F5 | D5 - F5 - Bb5 - | A5 - G5 - - - |"
                               "C5 - F5 - G5 - | A5 - - - C6 A5 | Bb5 - A5 - F5 - | G5 - - - . . |"
                               "D6 - - C6 Bb5 - | C6 - A5 - F5 - | Bb5 - - A5 G5 - | A5 - F5 - D5 - |"
                               "D5 - F5 - Bb5 - | A5 - - - F5 - | G5 - D5 - E5 - | F5 - - - . . |"},
                              {Harp, 70,
                               "F3 C4 F4 A4 F4 C4 | D3 A3 D4 F4 D4 A3 | Bb2 F3 Bb3 D4 Bb3 F3 | C3 G3 C4 E4 C4 G3 |"
                               "F3 C4 F4 A4 F4 C4 | D3 A3 D4 F4 D4 A3 | Bb2 F3 Bb3 D4 Bb3 F3 | C3 G3 C4 E4 C4 G3 |"
                               "Bb2 F3 Bb3 D4 Bb3 F3 | A2 F3 A3 C4 A3 F3 | G2 D3 G3 Bb3 G3 D3 | D3 A3 D4 F4 D4 A3 |"
                               "Bb2 F3 Bb3 D4 Bb3 F3 | C3 F3 A3 C4 A3 F3 | C3 G3 Bb3 D4 C4 G3 | F3 A3 C4 F4 - - |"},
                          });
}

// A jig in G.
std::string harbour_jig() {
    // Again 16 bars of six beats, here about 21 seconds. The bass mostly plays two notes of three
    // beats to a bar, which marks the swing of the jig, and the guitar fills in the single beats.
    // A change to one part's length must be made in all three.
    return song_file(270, {
                              {Flute, 88,
                               "D5 - G5 G5 A5 B5 | A5 - G5 E5 - C5 | D5 - G5 B5 A5 G5 | A5 - - D5 - . |"
                               "D5 - G5 G5 A5 B5 | C6 - B5 A5 - G5 | E5 G5 E5 F#5 G5 A5 | G5 - - - . . |"
                               "B5 - G5 E5 - G5 | C6 - G5 E5 - G5 | B5 C6 D6 B5 - G5 | A5 - - - . D5 |"
                               "E5 F#5 G5 C6 - A5 | B5 - G5 D5 - B4 | C5 E5 A5 F#5 E5 F#5 | G5 - - - . . |"},
                              {Guitar, 66,
                               "G3 B3 D4 G3 B3 D4 | G3 C4 E4 G3 C4 E4 | G3 B3 D4 G3 B3 D4 | F#3 A3 D4 F#3 A3 D4 |"
                               "G3 B3 D4 G3 B3 D4 | A3 C4 E4 A3 C4 E4 | G3 C4 E4 F#3 A3 D4 | G3 B3 D4 G4 - - |"
                               "G3 B3 E4 G3 B3 E4 | G3 C4 E4 G3 C4 E4 | G3 B3 D4 G3 B3 D4 | F#3 A3 D4 F#3 A3 D4 |"
                               "G3 C4 E4 G3 C4 E4 | G3 B3 D4 G3 B3 D4 | A3 C4 E4 F#3 A3 D4 | G3 B3 D4 G4 - - |"},
                              {Bass, 84,
                               "G2 - - D2 - - | C2 - - E2 - - | G2 - - B1 - - | D2 - - F#2 - - |"
                               "G2 - - D2 - - | A2 - - E2 - - | C2 - - D2 - - | G2 - - G2 - F#2 |"
                               "E2 - - B1 - - | C2 - - E2 - - | G2 - - B1 - - | D2 - - D2 - - |"
                               "C2 - - E2 - - | G2 - - D2 - - | A1 - - D2 - - | G2 - - - . . |"},
                          });
}

// The waltz again, in D minor and from far away.
std::string cave_echoes() {
    // The flute's opening C5 F5 G5 A5 comes back as A4 D5 E5 F5. There are only 8 bars, 48 beats
    // or 19.2 seconds, and the plucked part has rests where the waltz has running notes, which
    // leaves the tune bare.
    return song_file(150, {
                              {Harp, 84,
                               "A4 - D5 - E5 - | F5 - - - E5 D5 | Bb4 - D5 - G5 - | F5 - E5 - - - |"
                               "A4 - D5 - E5 - | F5 - - - A5 F5 | G5 - E5 - C#5 - | D5 - - - . . |"},
                              {Pizzicato, 62,
                               "D3 . . A3 . . | Bb2 . . F3 . . | G2 . . D3 . . | A2 . . E3 . C#3 |"
                               "D3 . . A3 . . | Bb2 . . F3 . . | A2 . . G3 . . | D3 . A2 D2 . . |"},
                          });
}

// Bars have eight beats here, and 8 of them at 320 beats a minute last 12 seconds. The piano
// enters on the even beats, between the stronger ones of the bass. The bass closes on F#2 and G#2,
// a climb towards the A2 on which it starts.
std::string scuffle() {
    return song_file(
        320,
        {
            {Trumpet, 84,
             "A4 - . A4 C5 - E5 - | D5 C5 B4 C5 A4 - . . | F4 - . A4 C5 - F5 - | E5 D5 C5 D5 B4 - . . |"
             "A4 - . A4 C5 - E5 - | A5 - G5 - E5 - C5 - | D5 - F5 - E5 D5 C5 - | B4 - G#4 - E4 - . . |"},
            {Piano, 60,
             ". E4 . C4 . E4 . C4 | . E4 . C4 . E4 . C4 | . F4 . C4 . F4 . C4 | . G4 . D4 . G4 . D4 |"
             ". E4 . C4 . E4 . C4 | . G4 . E4 . G4 . E4 | . F4 . D4 . F4 . D4 | . E4 . B3 . E4 . B3 |"},
            {Bass, 100,
             "A2 A2 E2 A2 A2 A2 E2 G2 | A2 A2 E2 A2 A2 A2 G2 E2 | F2 F2 C2 F2 F2 F2 C2 F2 | G2 G2 D2 G2 G2 G2 D2 G2 |"
             "A2 A2 E2 A2 A2 A2 E2 A2 | C3 C3 G2 C3 C3 C3 G2 E2 | D2 D2 A2 D2 D2 D2 F2 D2 | E2 E2 B2 E2 E2 E2 F#2 G#2 "
             "|"},
        });
}

// The trumpet is done after three bars, but its part goes on with three bars of silence. Both
// parts must come to 36 beats, or song_file throws.
std::string well_done() {
    return song_file(
        300, {
                 {Trumpet, 88,
                  "G4 C5 E5 G5 - E5 | F5 A5 F5 D5 - B4 | C5 - - - . . | . . . . . . | . . . . . . | . . . . . . |"},
                 {Harp, 76,
                  "C3 G3 E4 C3 G3 E4 | F3 A3 D4 G3 B3 D4 | C3 G3 C4 E4 G4 C5 | F3 A3 C4 F4 A4 C5 |"
                  "C3 G3 C4 E4 G4 C5 | G2 D3 G3 B3 D4 G4 |"},
             });
}

// The text is only viewed, not owned, which suits literals and lets the table below be constexpr.
struct Jingle {
    Sound::Id id;
    int beat_milliseconds;
    std::string_view name;
    std::string_view notes;
};

// A beat's length sets the character as much as the notes do. At 14 milliseconds the D3 of the hit
// has time for about two waves, so it sounds more like a knock than a tune. Holds at the end
// stretch the last note, and with it the fade: the pearls take 300 milliseconds, half of them for
// the final A6.
constexpr Jingle Jingles[] = {
    {Sound::Cursor, 30, "Cursor", "A5"},
    {Sound::Accept, 45, "Accept", "F5 C6"},
    {Sound::Cancel, 45, "Cancel", "C5 F4"},
    {Sound::Coins, 50, "Pearls", "G6 D6 G6 A6 - -"},
    {Sound::Hit, 14, "Hit", "A4 D3 F4 Bb2 C#3 E2 - - -"},
    {Sound::Spark, 22, "Spark", "C4 F#4 D4 A4 F4 C#5 A4 F5 C5 A5 - -"},
    {Sound::Heal, 60, "Heal", "F5 A5 C6 G6 F6 - - -"},
    {Sound::Flutter, 40, "Flutter", "D3 A3 E3 B3 F3 C4 G3 D4 A3 E4 -"},
    {Sound::Vanish, 30, "Vanish", "A5 F5 D5 Bb4 G4 Eb4 C4 - -"},
};

// Several events may share a sound: buying and selling both use the coins, and a purchase that
// fails sounds like a cancelled choice.
constexpr std::pair<Gen, Sound::Id> MenuSounds[] = {
    {Gen::CursorSound, Sound::Cursor},     {Gen::AcceptSound, Sound::Accept}, {Gen::CancelSound, Sound::Cancel},
    {Gen::BuySound, Sound::Coins},         {Gen::SellSound, Sound::Coins},    {Gen::CantBuySound, Sound::Cancel},
    {Gen::EnemyDeathSound, Sound::Vanish},
};

}  // namespace

// Stores each song and effect under its own id, then names those that the game plays by itself.
// The words hold an id plus one, as the music word of a map does in add_place. The harbour and
// cave tunes need no word here, since their maps name them.
void add_music(GameBuilder& game) {
    game.song(Song::Title, lantern_waltz(), "mid", "The Lantern Waltz")
        .song(Song::Harbour, harbour_jig(), "mid", "Wick Harbour Jig")
        .song(Song::Cave, cave_echoes(), "mid", "Echoes")
        .song(Song::Battle, scuffle(), "mid", "A Scuffle")
        .song(Song::Victory, well_done(), "mid", "Well Done")
        .word(Gen::TitleMusic, Song::Title + 1)
        .word(Gen::VictoryMusic, Song::Victory + 1);
    // An effect is made from its notes just as a song is, but as sound samples rather than as MIDI
    // events.
    for (const Jingle& jingle : Jingles) {
        game.effect(jingle.id, effect_file(jingle.beat_milliseconds, jingle.notes), "wav", std::string(jingle.name));
    }
    for (const auto& [word, sound] : MenuSounds) game.word(word, sound + 1);
}

}  // namespace zyr::sample
