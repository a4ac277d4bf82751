// brandel: the operator's desktop console for the admin service of morvane.
#include <QApplication>
#include <QFont>

#include "main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Brandel");
  QApplication::setApplicationDisplayName("Brandel");
  QFont font = QApplication::font();
  font.setFamilies({"Meiryo UI", "Noto Sans CJK JP", "IPAGothic", "IPAPGothic", font.family()});
  font.setPixelSize(12);
  QApplication::setFont(font);
  TfrmBrandel window;
  window.show();
  return app.exec();
}
