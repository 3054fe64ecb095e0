#include "ui/speech.h"

#include <cstdio>
#include <string_view>

#include "ui/sound_player.h"

SpeechState speech;
SoundFilePlayer playSoundFile = PlaySoundFile;

namespace {

constexpr const char* PieceWords[] = {"knight", "bishop", "rook", "queen", "king",
                                      "check",  "ep",     "mate", "movesto", "oo",
                                      "ooo",    "prom",   "stale", "takes"};

bool Readable(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The word of a piece letter in a move text; nullptr for any other character.
const char* PieceWord(char c) {
    switch (c) {
        case 'R': return "rook";
        case 'Q': return "queen";
        case 'N': return "knight";
        case 'K': return "king";
        case 'B': return "bishop";
        default: return nullptr;
    }
}

bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }

// Reads the text left to right; characters past its end read as NUL.
class MoveTextReader {
public:
    explicit MoveTextReader(const char* moveText) : text(moveText) {}
    char At(std::size_t i) const { return i < text.size() ? text[i] : '\0'; }
    std::string_view Rest(std::size_t i) const { return i < text.size() ? text.substr(i) : ""; }

    // A piece letter or a square at i, spoken; returns the position after it.
    std::size_t SpeakPieceOrSquare(std::size_t i) const {
        // A piece letter consumes one character and a square two; anything else is left unspoken
        // and i comes back unchanged.
        if (const char* word = PieceWord(At(i))) {
            PlayWord(word);
            return i + 1;
        }
        if (IsFileLetter(At(i))) {
            PlayLetter(At(i));
            PlayLetter(At(i + 1));
            return i + 2;
        }
        return i;
    }

    std::string_view text;
};

// Endings match only when they are the whole remainder, so each position is compared afresh and
// unknown characters, such as a leftover square, are skipped silently. In "e7xRd8Q" the scan
// starts at "d8Q" and says just "queen".
void SpeakSuffix(const MoveTextReader& t, std::size_t i) {
    for (; i < t.text.size(); ++i) {
        const std::string_view rest = t.Rest(i);
        if (rest == " mate") return PlayWord("mate");
        if (rest == " stale") return PlayWord("stale");
        if (rest == " e.p.") return PlayWord("ep");
        const char c = t.At(i);
        if (c == '+') PlayWord("check");
        else if (c == '/') PlayWord("prom");
        else if (c != 'K' && PieceWord(c)) PlayWord(PieceWord(c));
    }
}

}  // namespace

bool CheckSoundFiles() {
    char name[8];
    for (char c : std::string_view("12345678abcdefgh")) {
        std::snprintf(name, sizeof name, "%c.wav", c);
        if (!Readable(name)) return false;
    }
    char fileName[16];
    for (const char* word : PieceWords) {
        std::snprintf(fileName, sizeof fileName, "%s.wav", word);
        if (!Readable(fileName)) return false;
    }
    return true;
}

void CheckSpeechBeforeMove() {
    // After a successful test the pending flag stays set, so the files are tested again before the
    // next move; after a failure it is cleared and nothing here turns speech back on.
    if (speech.speechCheckPending && !CheckSoundFiles()) {
        speech.speechOn = false;
        speech.speechCheckPending = false;
    }
}

void PlayWord(const char* word) {
    char fileName[256];
    const int length = std::snprintf(fileName, sizeof fileName, "%s.wav", word);
    if (length < 0 || length >= int(sizeof fileName)) return;  // no such name can exist
    playSoundFile(fileName);
}

void PlayLetter(char letter) {
    const char word[2] = {letter, '\0'};
    PlayWord(word);
}

void SpeakMove(const char* text) {
    const MoveTextReader t(text);
    std::size_t i = 1;
    const char first = t.At(0);
    if (const char* word = PieceWord(first)) {
        PlayWord(word);
    } else if (first == 'O') {
        // "O-O+" has '+' at index 3, so it is kingside and its suffix starts there; "O-O-O" has
        // its suffix at 5.
        const bool queenside = t.At(3) == '-' && t.At(4) == 'O';
        PlayWord(queenside ? "ooo" : "oo");
        return SpeakSuffix(t, queenside ? 5 : 3);
    } else if (IsFileLetter(first)) {
        i = t.SpeakPieceOrSquare(0);
    }
    // A source square after the piece letter.
    if (i < t.text.size() && t.At(i) != '-' && t.At(i) != 'x') {
        // "Ng1-f3" gives knight, at, g, 1, movesto, f, 3. A pawn's "e2-e4" is already at the '-'
        // here, so "at" is left out.
        PlayWord("at");
        for (; i < t.text.size() && t.At(i) != '-' && t.At(i) != 'x'; ++i) PlayLetter(t.At(i));
    }
    if (t.At(i) == '-' || t.At(i) == 'x') {
        PlayWord(t.At(i) == '-' ? "movesto" : "takes");
        i = t.SpeakPieceOrSquare(i + 1);
    }
    SpeakSuffix(t, i);
}
