// The admin console driven through its window against a real server started on a temporary
// root (and, for broken answers, against a small fake service in the test).
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "client/login_client.h"
#include "client/world_client.h"
#include "main_window.h"
#include "password_digest.h"
#include "protocol/messages/admin_messages.h"
#include "support/test_server.h"

namespace {
// The password the test server is started with and that the console types in to authenticate.
constexpr const char* kAdminPassword = "brandel-Test9";
constexpr int kWait = 5000;  // ms for an answer of the server
}  // namespace

// One server serves every test function; each function gets a new window with its dialogs stubbed
// out.
class BrandelTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TTestServer> FServer;
  std::unique_ptr<TfrmBrandel> FWindow;
  // Texts of message boxes and yes/no questions in the order they were asked; FAnswerYes is the
  // answer each question gets.
  QStringList FMessages;  // message boxes shown
  bool FAnswerYes = false;

  template <class T>
  T* Get(const char* name) {
    // Controls are found by object name; a missing one ends the run with a message instead of a
    // null dereference.
    T* widget = FWindow->findChild<T*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  QLineEdit* Edit(const char* name) { return Get<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Get<QPushButton>(name); }

  // The log lines without their time stamps, which must be there.
  QStringList LogLines() {
    QStringList lines;
    auto* log = Get<QListWidget>("lbLog");
    // The stamp "[dd/dd/dd dd:dd:dd] " is 1 + 8 + 1 + 8 + 2 = 20 characters, which is why 20
    // characters are cut off each line.
    static const QRegularExpression stamp(R"(^\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] )");
    for (int i = 0; i < log->count(); ++i) {
      QString line = log->item(i)->text();
      // An unstamped line replaces the whole result, so any comparison fails and shows it.
      if (!stamp.match(line).hasMatch()) return {"unstamped: " + line};
      lines << line.mid(20);
    }
    return lines;
  }
  bool Logged(const QString& line) { return LogLines().contains(line); }

  void ConnectWith(const QString& password, uint16_t port = 0) {
    // A port of 0 means the test server's admin port.
    Edit("edPort")->setText(QString::number(port ? port : FServer->Port("Admin")));
    Edit("edPassword")->setText(password);
    Button("btnConnect")->click();
  }
  // Connected, authenticated and the list shown.
  void ConnectAndWait() {
    ConnectWith(kAdminPassword);
    // Authentication first, then the buttons that are enabled once the account list has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->Client().Session() && FWindow->Client().Session()->Authenticated(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Button("btnReloadList")->isEnabled() && Button("btnNew")->isEnabled(), kWait);
  }
  void Select(const QString& id) {
    Edit("edFilter")->setText(id);
    auto* list = Get<QListView>("lbAccounts");
    QModelIndex found;
    for (int row = 0; row < list->model()->rowCount(); ++row)
      if (list->model()->index(row, 0).data().toString() == id) found = list->model()->index(row, 0);
    QVERIFY2(found.isValid(), qPrintable("not listed: " + id));
    list->setCurrentIndex(found);
  }
  void ShowAccount(const QString& id) {
    Select(id);
    // Setting the current index is not a click, so the click handler is called directly.
    FWindow->lbAccountsClick();
    QTRY_COMPARE_WITH_TIMEOUT(Get<QGroupBox>("gbAccountInfo")->title(), QString("Account Information"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Get<QGroupBox>("gbAccountInfo")->isVisible(), kWait);
    QCOMPARE(Edit("edAccountID")->text(), id);
  }
  uint16_t LoginResult(const std::string& id, const std::string& password) {
    client::TLoginClient login;
    login.Connect("127.0.0.1", FServer->Port("Login"));
    login.CheckVersion();
    // Only the login service's result code is returned, so a password can be checked without
    // entering the game.
    return login.Authenticate(id, password).Result;
  }

 private Q_SLOTS:
  void initTestCase() {
    // The admin password is set in the server's settings, so ConnectAndWait authenticates and a
    // wrong password fails.
    FServer = std::make_unique<TTestServer>(TTestServer::TSettingsMap{{"AuthPassword", kAdminPassword}});
    FServer->Start();
  }
  void init() {
    FWindow = std::make_unique<TfrmBrandel>();
    FMessages.clear();
    // Both dialogs are replaced by recorders, so no modal box blocks the test.
    FWindow->ShowMessage = [this](const QString& text) { FMessages << text; };
    FWindow->AskYesNo = [this](const QString& text) {
      FMessages << text;
      return FAnswerYes;
    };
    FWindow->show();
  }
  // The window is destroyed after each function, which also drops its connection.
  void cleanup() { FWindow.reset(); }
  void cleanupTestCase() { FServer.reset(); }

  void WindowStartsIdleAndDisconnected() {
    QCOMPARE(FWindow->windowTitle(), QString("Brandel"));
    QCOMPARE(Edit("edHost")->text(), QString("127.0.0.1"));
    QCOMPARE(Edit("edPort")->text(), QString("10010"));
    QVERIFY(Edit("edPassword")->text().isEmpty());
    QCOMPARE(Edit("edPassword")->echoMode(), QLineEdit::Password);
    QVERIFY(Button("btnConnect")->isEnabled());
    QVERIFY(!Button("btnDisconnect")->isEnabled());
    QCOMPARE(Get<QLabel>("lblPlayerCount")->text(), QString("Active: 0"));
    QVERIFY(Button("btnReloadList")->isEnabled());
    // With no account shown and no connection, the account buttons are all disabled.
    for (const char* name : {"btnNew", "btnEdit", "btnKick", "btnDelete"}) QVERIFY2(!Button(name)->isEnabled(), name);
    QVERIFY(!Get<QGroupBox>("gbAccountInfo")->isVisible());
    QCOMPARE(Get<QComboBox>("cbDenied")->itemText(1), QString("拒否"));
    QCOMPARE(Get<QComboBox>("cbAuthType")->count(), 3);
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdIdle);
    // Layouts, not fixed positions: the window can be made smaller and larger.
    FWindow->resize(900, 700);
    QTRY_VERIFY(Get<QListView>("lbAccounts")->width() > 200);
  }

  void PortThatIsNoNumberOrOutOfRangeLogsAndLeavesConnectUsable_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("line");
    QTest::newRow("range") << "70000" << "ポート番号は0～65535の間で指定して下さい.";
    QTest::newRow("negative") << "-1" << "ポート番号は0～65535の間で指定して下さい.";
    // The letter o in place of a zero makes the text no number.
    QTest::newRow("text") << "1o010" << "ポート番号が不正です.";
  }
  void PortThatIsNoNumberOrOutOfRangeLogsAndLeavesConnectUsable() {
    QFETCH(QString, port);
    QFETCH(QString, line);
    Edit("edPort")->setText(port);
    Button("btnConnect")->click();
    // Only the validation line is logged; no connection is attempted.
    QCOMPARE(LogLines(), QStringList{line});
    QVERIFY(Button("btnConnect")->isEnabled());
    QVERIFY(!Button("btnDisconnect")->isEnabled());
    QVERIFY(Edit("edPort")->isEnabled());
  }

  void ConnectionRefusedIsLoggedAndTheWindowIsDisconnected() {
    QTcpServer probe;
    // Listening and then closing gives a local port on which nothing listens.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    uint16_t port = probe.serverPort();
    probe.close();
    ConnectWith(kAdminPassword, port);
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Can't connect to server. (ErrorCode: 111)"), kWait);
    QVERIFY(Button("btnConnect")->isEnabled());
    QVERIFY(!FWindow->Client().ConnectionOpen());
  }

  void AccountLifeThroughTheWindow() {
    ConnectAndWait();
    QCOMPARE(LogLines().first(), QString("Connected to server."));
    QVERIFY(!Edit("edHost")->isEnabled());
    QVERIFY(Get<QLabel>("lblPlayerCount")->text().startsWith("Active: "));

    // New account: the checks of the form, then an ID the server refuses, then a good one.
    Button("btnNew")->click();
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdNew);
    QCOMPARE(Get<QGroupBox>("gbAccountInfo")->title(), QString("New Account"));
    QVERIFY(!Edit("edCharName")->isEnabled());
    QVERIFY2(!Get<QLabel>("lblCharName")->isEnabled(), "a label follows its edit");
    // Three presses, each stopped by another check: no ID, no password, and a 19-character
    // password when 18 is the maximum.
    Button("btnSend")->click();
    Edit("edAccountID")->setText("rin_01");
    Button("btnSend")->click();
    Edit("edAccountPassword")->setText(QString(19, 'p'));
    Button("btnSend")->click();
    QCOMPARE(FMessages, (QStringList{"Input account ID", "Input password.", "Maximum length of 18 characters."}));
    QVERIFY2(Button("btnSend")->isEnabled(), "nothing was sent");
    Edit("edAccountID")->setText("rin-01");
    Edit("edAccountPassword")->setText("hoshi");
    Button("btnSend")->click();
    // The server refuses the hyphen, and the form stays open with Send usable for a retry.
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Invalid account ID. (rin-01)"), kWait);
    QVERIFY(Button("btnSend")->isEnabled());
    Edit("edAccountID")->setText("rin_01");
    Button("btnSend")->click();
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Added account. (rin_01)"), kWait);
    QVERIFY(FWindow->AccountIDs().contains("rin_01"));
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdIdle);
    QCOMPARE(LoginResult("rin_01", "hoshi"), uint16_t(10012));  // the digest of the typed password
    // The filter narrows the list to IDs containing its text, in any case.
    auto* list = Get<QListView>("lbAccounts");
    int all = list->model()->rowCount();
    // Upper-case text still matches rin_01, and only that account.
    Edit("edFilter")->setText("RIN_");
    QCOMPARE(list->model()->rowCount(), 1);
    Edit("edFilter")->clear();
    QCOMPARE(list->model()->rowCount(), all);

    // Shown read-only, with an empty password field.
    ShowAccount("rin_01");
    QVERIFY(Edit("edAccountPassword")->text().isEmpty());
    QVERIFY(!Edit("edAccountID")->isEnabled() && !Get<QComboBox>("cbDenied")->isEnabled());
    QVERIFY(!Button("btnSend")->isEnabled());

    // An edit that changes nothing still goes out and is logged; the password stays.
    Button("btnEdit")->click();
    QCOMPARE(Get<QGroupBox>("gbAccountInfo")->title(), QString("Edit Account"));
    QVERIFY(Edit("edAccountPassword")->isEnabled() && !Edit("edAccountID")->isEnabled());
    Button("btnSend")->click();
    // A count of exactly 1, so one edit was logged once.
    QTRY_COMPARE_WITH_TIMEOUT(LogLines().count("Changed account information. (rin_01)"), 1, kWait);
    QCOMPARE(LoginResult("rin_01", "hoshi"), uint16_t(10012));

    // Barred, made a GM and given a new password in one edit.
    ShowAccount("rin_01");
    Button("btnEdit")->click();
    Get<QComboBox>("cbDenied")->setCurrentIndex(1);
    Get<QComboBox>("cbAuthType")->setCurrentIndex(2);
    Edit("edAccountPassword")->setText("tsuki");
    Button("btnSend")->click();
    QTRY_COMPARE_WITH_TIMEOUT(LogLines().count("Changed account information. (rin_01)"), 2, kWait);
    // The new password is accepted; the result code differs from before now that the account is
    // barred and made a GM.
    QCOMPARE(LoginResult("rin_01", "tsuki"), uint16_t(10016));
    ShowAccount("rin_01");
    QCOMPARE(Get<QComboBox>("cbDenied")->currentIndex(), 1);
    QCOMPARE(Get<QComboBox>("cbAuthType")->currentText(), QString("GM"));
    QCOMPARE(Edit("edAccountPassword")->text(), QString());

    // Kick: the player's game connection closes.
    client::TWorldClient player;
    player.Join(FServer->Port("Login"), "kotone");
    player.EnterAndLoad();
    Button("btnReloadList")->click();
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->AccountIDs().contains("kotone") && Button("btnReloadList")->isEnabled(), kWait);
    // The label is read after the list reload, with Kotone in the game.
    QTRY_COMPARE_WITH_TIMEOUT(Get<QLabel>("lblPlayerCount")->text(), QString("Active: 0"), kWait);
    Select("kotone");
    Button("btnKick")->click();
    // The kick is logged as a change of the account's information, and her game connection closes.
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Changed account information. (kotone)"), kWait);
    QVERIFY(player.School.WaitClosed());

    // Delete: No sends nothing and leaves the mode; Yes removes it.
    Select("kotone");
    FAnswerYes = false;
    int lines = int(LogLines().size());
    Button("btnDelete")->click();
    QCOMPARE(FMessages.last(), QString("Are you sure you want to delete this account? (kotone)"));
    // A short wait gives a stray answer time to arrive before the log is checked.
    QTest::qWait(200);
    QCOMPARE(int(LogLines().size()), lines);
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdIdle);
    FAnswerYes = true;
    Button("btnDelete")->click();
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Removed account. (kotone)"), kWait);
    QVERIFY(!FWindow->AccountIDs().contains("kotone"));
    // The deleted account's login gets yet another result code.
    QCOMPARE(LoginResult("kotone", "pwkotone"), uint16_t(10002));

    // Announcements: an empty one sends and logs nothing; one too long for a message is refused.
    lines = int(LogLines().size());
    // The key handler is called directly; with an empty edit nothing is logged.
    FWindow->edAnnounceKeyPress();
    QCOMPARE(int(LogLines().size()), lines);
    Edit("edAnnounce")->setText("まもなく再起動します");
    FWindow->edAnnounceKeyPress();
    QCOMPARE(LogLines().last(), QString("> まもなく再起動します"));
    QVERIFY(Edit("edAnnounce")->text().isEmpty());
    Edit("edAnnounce")->setText(QString(8191, 'x'));
    FWindow->edAnnounceKeyPress();
    QCOMPARE(LogLines().last(), QString("Announcement too long. (8191 characters, at most 8190)"));
    // The refused text stays in the edit so that it can be shortened.
    QCOMPARE(Edit("edAnnounce")->text().size(), 8191);
    // The sent announcement shows up in the server's standard output.
    QTRY_VERIFY_WITH_TIMEOUT(FServer->Stdout().find("まもなく再起動します") != std::string::npos, kWait);

    // Keep-alive runs while authenticated.
    QVERIFY(FWindow->Client().Session()->KeepAliveTimer().isActive());
    // The keep-alive interval is 10000 ms.
    QCOMPARE(FWindow->Client().Session()->KeepAliveTimer().interval(), 10000);

    Button("btnDisconnect")->click();
    QVERIFY(Logged("Disconnected from server."));
    QVERIFY(Button("btnConnect")->isEnabled());
    // Disconnecting empties the account list.
    QCOMPARE(list->model()->rowCount(), 0);
  }

  void FailedDeletionReturnsToIdleWithALine() {
    // A fake service that lets the console in and answers the deletion with RC 0.
    QTcpServer fake;
    QVERIFY(fake.listen(QHostAddress::LocalHost));
    QTcpSocket* peer = nullptr;
    // The first connection is kept as the peer that the test writes answers to.
    connect(&fake, &QTcpServer::newConnection, this, [&] { peer = fake.nextPendingConnection(); });
    ConnectWith("x", fake.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(peer != nullptr, kWait);
    auto send = [&](const TKelPacket& packet) {
      // Each packet's whole frame is written raw to the console.
      peer->write(reinterpret_cast<const char*>(packet.Frame().data()), qint64(packet.Frame().size()));
    };
    TKelPacket login(admin_layout::kLoginAns);
    // RC 1 lets the console in with any password.
    login.WriteRC(1);
    send(login);
    TKelPacket list(admin_layout::kAccountListAns);
    list.WriteRC(1);
    list.WriteInt32(1);
    list.WriteInt32(1);
    list.WriteWStr("kept", admin_layout::kAccountIDBytes);
    send(list);
    // Delete is enabled once the one-account list has arrived and been shown.
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->AccountIDs().contains("kept") && Button("btnDelete")->isEnabled(), kWait);
    Select("kept");
    FAnswerYes = true;
    Button("btnDelete")->click();
    // The console waits in delete mode until the answer comes.
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdDelete);
    TKelPacket failed(admin_layout::kDeleteAccountAns);
    // RC 0 is the refusal.
    failed.WriteRC(0);
    failed.WriteWStr("kept", admin_layout::kAccountIDBytes);
    send(failed);
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Failed to remove account. (kept)"), kWait);
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdIdle);
    // The refused account stays in the list.
    QVERIFY(FWindow->AccountIDs().contains("kept"));

    // An account whose stored data is damaged is shown so.
    FWindow->lbAccountsClick();
    // Showing an account puts the console in view mode until its information arrives.
    QCOMPARE(FWindow->Mode(), TfrmBrandel::mdView);
    TKelPacket info(admin_layout::kAccountInfoAns);
    info.WriteRC(1);
    info.WriteWStr("kept", admin_layout::kAccountIDBytes);
    info.WriteInt32(admin_layout::kConsoleParts);
    info.FillBuffer(0, admin_layout::kPasswordBytes);
    info.WriteWStr("ケイ", admin_layout::kCharaNameBytes);
    for (uint8_t part : {0, 2, 0}) info.WriteByte(part);  // allowed, GM, offline
    send(info);
    // Once the account is shown, the console asks for the mark with a request of its own.
    TMsgAdminDamagedMarkReq asked("kept");
    QByteArray sent, expected(reinterpret_cast<const char*>(asked.Frame().data()), qsizetype(asked.Frame().size()));
    // Reads are added up, since the request may arrive in several pieces.
    QTRY_VERIFY_WITH_TIMEOUT((sent += peer->readAll()).contains(expected), kWait);
    // The damaged label stays hidden until the mark is answered.
    QVERIFY(!Get<QLabel>("lblDamaged")->isVisible());
    TKelPacket mark(admin_layout::kDamagedMarkAns);
    mark.WriteRC(1);
    mark.WriteWStr("kept", admin_layout::kAccountIDBytes);
    mark.WriteByteBool(true);
    send(mark);
    QTRY_VERIFY_WITH_TIMEOUT(Get<QLabel>("lblDamaged")->isVisible(), kWait);
    QCOMPARE(Edit("edCharName")->text(), QString("ケイ"));
    QCOMPARE(Get<QComboBox>("cbAuthType")->currentText(), QString("GM"));

    // A length this console cannot hold closes the connection with a line.
    send(TKelPacket(admin_layout::kKeepAlive));
    peer->write(QByteArray::fromHex("204e0000" "1227"));  // 20000 bytes announced
    // The console logs the ID and length of the refused header.
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Invalid message length. (ID: 10002, Length: 20000)"), kWait);
    // The connection closes and Connect is usable again.
    QTRY_VERIFY_WITH_TIMEOUT(Button("btnConnect")->isEnabled(), kWait);
    QVERIFY(Logged("Disconnected from server."));
  }

  void NegativeLengthClosesTheConnection() {
    QTcpServer fake;
    QVERIFY(fake.listen(QHostAddress::LocalHost));
    connect(&fake, &QTcpServer::newConnection, this,
            [&] { fake.nextPendingConnection()->write(QByteArray::fromHex("ffffffff" "1227")); });
    ConnectWith("x", fake.serverPort());
    // The length is read as a signed number, so the header shows -1.
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Invalid message length. (ID: 10002, Length: -1)"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Button("btnConnect")->isEnabled(), kWait);
  }

  // Last: a wrong password slows down further attempts from this address for a second.
  void WrongPasswordLogsAuthorizationFailedAndDisconnects() {
    ConnectWith("not-the-password");
    QTRY_VERIFY_WITH_TIMEOUT(Logged("Authorization failed."), kWait);
    // The connection itself succeeded before the refusal.
    QVERIFY(Logged("Connected to server."));
    QVERIFY(Button("btnConnect")->isEnabled());
    QVERIFY(!Button("btnDisconnect")->isEnabled());
    QVERIFY(Edit("edPassword")->isEnabled());
    // After the refusal the window is back to its disconnected state.
    QVERIFY(!Button("btnNew")->isEnabled());
  }

  void DigestIsMd5OfTheCodePageBytesInLowerCaseHex() {
    // The digest is the lower-case hex MD5 of the password's code page bytes; for ASCII those are
    // the same bytes.
    QCOMPARE(brandel::PasswordDigest("hoshi"), QString(QCryptographicHash::hash("hoshi", QCryptographicHash::Md5).toHex()));
    // An empty password still gives 32 hex digits.
    QCOMPARE(brandel::PasswordDigest("").size(), 32);
    // "あ" is 82 A0 in code page 932.
    QCOMPARE(brandel::PasswordDigest("あ"),
             QString(QCryptographicHash::hash(QByteArray::fromHex("82a0"), QCryptographicHash::Md5).toHex()));
  }
};

// QTEST_MAIN provides main, creating the application object that widgets need and running each
// private slot as a test.
QTEST_MAIN(BrandelTest)
#include "brandel_test.moc"
