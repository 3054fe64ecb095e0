#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace {

using namespace ui_test;

// The word files the engine tests for ("at" is played but never tested).
void CreateWordFiles() {
    // The four bytes are no real wave; the files only have to exist, because playing is replaced.
    for (const char* word : {"1", "2", "3", "4", "5", "6", "7", "8", "a", "b", "c", "d", "e", "f", "g",
                             "h", "knight", "bishop", "rook", "queen", "king", "check", "ep", "mate",
                             "movesto", "oo", "ooo", "prom", "stale", "takes"})
        std::ofstream(std::string(word) + ".wav") << "RIFF";
}

std::vector<std::string> Words(const std::vector<std::string>& files) {
    std::vector<std::string> words;
    // Cuts the four characters of ".wav", so "e.wav" becomes "e".
    for (const std::string& file : files) words.push_back(file.substr(0, file.size() - 4));
    return words;
}

using SpeechTest = FrontEndTest;

TEST_F(SpeechTest, WordsOfAMoveText) {
    // "at" comes between a piece and its source square, but not before a pawn's square or a
    // destination.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"e2-e4", {"e", "2", "movesto", "e", "4"}},
        {"Ng1-f3", {"knight", "at", "g", "1", "movesto", "f", "3"}},
        {"N-f3", {"knight", "movesto", "f", "3"}},
        {"e4xd5", {"e", "4", "takes", "d", "5"}},
        {"O-O-O+", {"ooo", "check"}},
        {"O-O", {"oo"}},
        {"O-O stale", {"oo", "stale"}},
        {"e7-e8Q mate", {"e", "7", "movesto", "e", "8", "queen", "mate"}},
        {"e7xRd8Q", {"e", "7", "takes", "rook", "queen"}},  // the square after a piece letter is not said
        {"Kxf2+", {"king", "takes", "f", "2", "check"}},
        {"~??", {"at", "?", "?"}},
        {"", {}},
    };
    for (const auto& [text, words] : cases) {
        // SpeakMove adds to the list through the hook, so words of the case before must go first.
        played.clear();
        SpeakMove(text);
        EXPECT_EQ(Words(played), words) << text;
    }
}

// Notes whether the move line had been printed when the first word was played.
Console* watched = nullptr;
// Kept outside the test because playSoundFile takes a plain function, and a lambda that captures
// cannot become one.
bool moveLineBeforeSpeech = false;

TEST_F(SpeechTest, EngineMovesAreSpokenBeforeTheyAreSent) {
    CreateWordFiles();
    Console console;
    watched = &console;
    playSoundFile = [](const char* file) {
        if (played.empty()) moveLineBeforeSpeech = watched->Output().find("move") != std::string::npos;
        played.push_back(file);
    };
    ChessUI_stdio ui(console.in, console.out);
    ChessBoard board;
    Move move = Legal(board, "g1f3");
    ui.ShowMove(board, move, 0);  // White is the human side: not spoken
    EXPECT_TRUE(played.empty());
    MakeMove(board, move);
    ui.ShowMove(board, Legal(board, "g8f6"), 0);
    EXPECT_EQ(Words(played), (std::vector<std::string>{"knight", "at", "g", "8", "movesto", "f", "6"}));
    EXPECT_FALSE(moveLineBeforeSpeech);
    EXPECT_TRUE(speech.speechOn);

    // A file that goes missing switches speech off for good.
    MakeMove(board, Legal(board, "g8f6"));
    std::filesystem::remove("takes.wav");
    ui.ShowMove(board, Legal(board, "b1c3"), 0);
    EXPECT_FALSE(speech.speechOn);
    CreateWordFiles();
    played.clear();
    ui.settings.engineIsWhite = true;
    ui.ShowMove(board, Legal(board, "b1c3"), 0);
    EXPECT_TRUE(played.empty());
}

TEST_F(SpeechTest, OneMissingFileMeansNoWordIsEverPlayed) {
    CreateWordFiles();
    std::filesystem::remove("takes.wav");
    EXPECT_FALSE(CheckSoundFiles());
    std::ofstream("takes.wav") << "RIFF";
    EXPECT_TRUE(CheckSoundFiles());
    std::filesystem::remove("h.wav");
    Console console;
    ChessUI_stdio ui(console.in, console.out);
    ChessBoard board;
    Play(board, "e2e4");
    ui.ShowMove(board, Legal(board, "e7e5"), 0);
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(speech.speechOn);
    EXPECT_NE(console.Output().find("\nmove e7e5\n"), std::string::npos);
}

}  // namespace
