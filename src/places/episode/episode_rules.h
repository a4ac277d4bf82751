// TEpisodeRules: the episode's side of what a character does inside it (leaving, fights between
// characters, hits on objects, a carried object dropped, a fall), plugged into the characters
// through IEpisodeRules. Stateless: each call goes to the character's own episode instance.
#pragma once

#include "world/world_env.h"

class TEpisodeRules : public IEpisodeRules {
 public:
  void LetGo(TChara& chara) override;
  void Leave(TChara& chara, const std::function<void()>& leaveField) override;
  TFieldList* Fields(const TChara& chara) override;
  bool FightsAllowed(const TChara& chara) override;
  void DamageObject(TChara& attacker, TEpisodeObject& object, int32_t value) override;
  void DropCarried(TChara& chara) override;
  void Fell(TChara& fallen, TChara& attacker) override;
};
