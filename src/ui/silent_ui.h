// Interfaces that are told nothing and supply nothing, for games, searches
// and evaluations run outside the protocol (tools, benchmarks, tests). Those
// that record or print some of the calls derive from them and override those;
// a reporter that records ShowMessage sees the engine's messages as the
// console words them.
#pragma once

#include "core/contracts.h"
#include "ui/engine_messages.h"

class SilentUI : public ChessUI {
public:
    void AnnounceResult(GameResult) override {}
    void AnnounceSurrender(SideCode, int) override {}
    void ShowMove(ChessBoard&, Move, std::int32_t) override {}
    bool InputMove(ChessBoard&, int&, int&) override { return false; }
    int ChoosePromotion(int, SideCode) override { return 0; }
};

class SilentReporter : public MessageTextReporter {
public:
    void ShowMessage(const char*) override {}
};
