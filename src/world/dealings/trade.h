// A trade between two players while it runs: both sides' baskets, the money each offers, their
// confirmations, and the steps from the request to the exchange. The two characters share it
// while they are linked; the steps send the trade's messages to the sides. Under the global lock.
#pragma once

#include <array>
#include <cstdint>

#include "protocol/messages/trade_packets.h"

class TChara;

enum class TTradeState : uint8_t { tsNone, tsTrade, tsOk, tsEnd };

using TTradeBasket = std::array<TTradeBasketLine, kTradeBasketLines>;

// What one side offers and how far it has agreed.
struct TTradeSide {
  TChara* Chara = nullptr;
  TTradeBasket Basket{};
  int64_t Taff = 0;  // money offered
  TTradeState State = TTradeState::tsNone;
  // Confirmed the baskets as they stand (a completion counts as a confirmation).
  bool Confirmed() const { return State == TTradeState::tsOk || State == TTradeState::tsEnd; }
};

class TTrade {
 public:
  // A trade asked by `requester` of `wanted`, not yet answered. Links neither character.
  TTrade(TChara& requester, TChara& wanted);

  bool IsRequester(const TChara& chara) const { return FSides[0].Chara == &chara; }
  TTradeSide& SideOf(const TChara& chara) { return FSides[IsRequester(chara) ? 0 : 1]; }
  TTradeSide& OtherSideOf(const TChara& chara) { return FSides[IsRequester(chara) ? 1 : 0]; }

  // Whether `line` (one more offer of the side) is covered by what the side holds, counting
  // what its basket already offers.
  bool CanOffer(const TTradeSide& side, const TTradeBasketLine& line) const;
  // Moves both baskets and both offers of money, `first`'s side first, when each side can give
  // what it offered and take what it receives; otherwise changes nothing and answers false.
  bool Exchange(const TChara& first);

 private:
  std::array<TTradeSide, 2> FSides;  // the requester's first
};

// The steps of a trade, one per request. Each checks before it changes anything; a refused step
// the client waits on is answered with the failure reason.
// `wanted` is the character asked (looked up by the caller).
void RequestTrade(TChara& chara, TChara& wanted);
void AnswerTrade(TChara& chara, bool accept);
void OfferToTrade(TChara& chara, const TTradeBasketLine& line);
void ConfirmTrade(TChara& chara);
void CompleteTrade(TChara& chara);
