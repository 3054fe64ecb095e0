// An interface that is told nothing and supplies nothing, for searches and
// evaluations run outside a game (tools, benchmarks, tests). Interfaces that
// record or print some of the notices derive from it and override those; one
// that records ShowMessage sees the engine's messages as the console words them.
#pragma once

#include <cstdint>

#include "ui/engine_messages.h"

class SilentUI : public MessageTextUI {
public:
    ChessPlayer* CreatePlayer(SideCode) override { return nullptr; }
    void AnnounceResult(GameResult) override {}
    void AnnounceSurrender(SideCode, int) override {}
    bool InputMove(ChessBoard&, int&, int&) override { return false; }
    int ChoosePromotion(int, SideCode) override { return 0; }
    void ChoiceNotice(ChessBoard&, Move) override {}
    void ShowMove(ChessBoard&, Move, std::int32_t) override {}
};
