#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class AudioSource;
class Material;
class T_Money;
class Text;

// The body paint shop: nine colours, each bought once for every truck and then free, and the
// colour of the selected truck.
class ColorPicker : public Component {
 public:
  static constexpr int kPrice = 50;

  // Materials painted along with the body of the truck on show (which the picker finds
  // itself); the garage leaves them empty, as every truck has a body material of its own.
  std::shared_ptr<Material> renk, mini, yenibir, yeniki, son;
  Ref<T_Money> paralar;
  std::vector<Color> Colors;
  int totalMoney = 0;
  std::string totalMoneyKey = "Coins";
  Ref<AudioSource> cahs;
  Ref<GameObject> bir, iki, uc, dort, bes, alti, yedi, sekiz, dokuz;
  Ref<GameObject> butonbir, butoniki, butonuc, butondort, butonbes, butonalti, butonyedi,
      butonsekiz, butondokuz;
  Ref<GameObject> satinbutonbir, satinbutoniki, satinbutonuc, satinbutondort, satinbutonbes,
      satinbutonalti, satinbutonyedi, satinbutonsekiz, satinbutondokuz;

  void OnEnable() override;
  void kontrol();

  void birboya() { BuyColour(1); }
  void ikiboya() { BuyColour(2); }
  void ucboya() { BuyColour(3); }
  void dortboya() { BuyColour(4); }
  void besboya() { BuyColour(5); }
  void altiboya() { BuyColour(6); }
  void yediboya() { BuyColour(7); }
  void sekizboya() { BuyColour(8); }
  void dokuzboya() { BuyColour(9); }

  void SetColor(int id);
  void SetColorads(int id);

  // The store flag of colour k (1 to 9): "bir" to "dokuz".
  static const char* FlagKey(int k);

 private:
  void BuyColour(int k);
  void Paint(std::initializer_list<Material*> materials, int entry);
  void PaintTruckOnShow(int entry);
};

// The wheel tint: five fixed colours, 300 coins each time, kept on the material only.
class tekerboya : public Component {
 public:
  static constexpr int kPrice = 300;

  std::shared_ptr<Material> teker;
  int totalMoney = 0;
  std::string totalMoneyKey = "Coins";
  Ref<Text> totalMoneyText;

  void OnEnable() override;
  // Reads the store each frame, as the wallet does: a colour bought beside it changes the
  // balance too.
  void Update() override;
  void UpdateDisplay();

  void beyaz() { Tint({1, 1, 1, 1}); }
  void kirmzi() { Tint({1, 0, 0, 1}); }
  void sari() { Tint({1, 235.0f / 255.0f, 4.0f / 255.0f, 1}); }
  void siyah() { Tint({0, 0, 0, 1}); }
  // Cyan, as the game has always sold it.
  void mavi() { Tint({0, 1, 1, 1}); }

 private:
  void Tint(Color colour);
};

}  // namespace hy
