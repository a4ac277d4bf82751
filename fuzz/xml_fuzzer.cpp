// The XML readers: the character document (as the store hands it over: parsed, then read into an
// account list), the product list and the special-phone file (the latter two through the
// loading step, see table_fuzzer for the other files). The first byte picks the reader.
#include <cstdint>
#include <string>

#include "base/code_page.h"
#include "data/game_data.h"
#include "data/load_database.h"
#include "data/xml_file.h"
#include "fuzz_root.h"
#include "world/accounts/chara_db.h"
#include "world/accounts/chara_document.h"
#include "world/store_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TStoreWorld* world = [] {
    FuzzRoot();
    return new TStoreWorld();
  }();
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      // The store keeps documents as UTF-16; the input is taken as UTF-8 text (whatever it holds).
      std::unique_ptr<TCharaDB> charas = world->NewCharaDB();
      try {
        pugi::xml_document document;
        ParseAccountDocument(document, Utf8ToUtf16(text));
        TReadAccountResult read = ReadAccount(document.document_element(), *charas, world->Skills());
        if (read.Chara && read.Complete) AccountDocument(*read.Chara);  // what the next save would write
      } catch (const std::exception&) {
      }
      break;
    }
    case 1: {
      pugi::xml_document document;
      if (document.load_buffer(text.data(), text.size())) {
        TProductList products;
        try {
          ReadProducts(document.document_element(), products);
        } catch (const std::exception&) {
        }
      }
      break;
    }
    case 2: {
      static const std::filesystem::path phone = FuzzRoot() / "score" / "SpecialPhone.xml";
      static const std::string original = ReadWhole(phone);
      WriteWhole(phone, text);
      try {
        LoadSteps(FuzzRoot(), {"score/SpecialPhone.xml"});
      } catch (const std::exception&) {
      }
      WriteWhole(phone, original);
      break;
    }
  }
  return 0;
}
