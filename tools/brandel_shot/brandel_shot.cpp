// brandel-shot: takes the README's pictures of the admin console. It joins a few players to a
// running server (one stays in town), connects the console's window to the admin service,
// and saves the window idle (an account shown) and while editing an account.
// Usage: brandel-shot --login-port N --admin-port N --password TEXT --out DIR
// Run under an X server (tools/screenshots.sh starts one with Xvfb).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "client/world_client.h"
#include "main_window.h"

namespace {

// Runs the event loop until the condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

void Pause(int ms) { WaitFor([] { return false; }, ms); }

bool Save(QWidget& window, const QString& file) {
  Pause(300);
  if (!window.grab().save(file)) return false;
  std::printf("wrote %s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  auto option = [&](const QString& name) {
    int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  uint16_t loginPort = uint16_t(option("--login-port").toUInt());
  QString adminPort = option("--admin-port"), password = option("--password"), out = option("--out");
  if (!loginPort || adminPort.isEmpty() || out.isEmpty()) {
    std::fprintf(stderr, "usage: brandel-shot --login-port N --admin-port N --password TEXT --out DIR\n");
    return 2;
  }

  // Players of the sample world; the last stays in town and in the community.
  std::vector<std::unique_ptr<client::TWorldClient>> players;
  try {
    for (const char* name : {"hinata", "kaede", "mio", "tsubasa", "kotone"}) {
      players.push_back(std::make_unique<client::TWorldClient>());
      players.back()->Join(loginPort, name);
    }
    players.back()->EnterAndLoad();
    players.back()->EnterComm();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brandel-shot: players could not join: %s\n", e.what());
    return 1;
  }

  QApplication::setApplicationDisplayName("Brandel");
  QFont font = QApplication::font();
  font.setFamilies({"Meiryo UI", "Noto Sans CJK JP", "IPAGothic", "IPAPGothic", font.family()});
  font.setPixelSize(12);
  QApplication::setFont(font);
  TfrmBrandel window;
  window.show();
  auto* edPort = window.findChild<QLineEdit*>("edPort");
  auto* edPassword = window.findChild<QLineEdit*>("edPassword");
  auto* list = window.findChild<QListView*>("lbAccounts");
  auto* group = window.findChild<QGroupBox*>("gbAccountInfo");
  edPort->setText(adminPort);
  edPassword->setText(password);
  window.btnConnectClick();
  if (!WaitFor([&] { return list->model()->rowCount() >= int(players.size()); })) {
    std::fprintf(stderr, "brandel-shot: the console did not get the account list\n");
    return 1;
  }
  window.findChild<QLineEdit*>("edAnnounce")->setText("本日18時より定期メンテナンスを行います");
  window.edAnnounceKeyPress();
  list->setCurrentIndex(list->model()->index(1, 0));
  window.lbAccountsClick();
  if (!WaitFor([&] { return group->isVisible() && group->title() == "Account Information"; })) return 1;
  if (!Save(window, QDir(out).filePath("brandel-idle.png"))) return 1;

  window.btnEditClick();
  window.findChild<QLineEdit*>("edAccountPassword")->setText("newpass");
  window.findChild<QComboBox*>("cbAuthType")->setCurrentIndex(1);
  if (!Save(window, QDir(out).filePath("brandel-editing.png"))) return 1;
  return 0;
}
