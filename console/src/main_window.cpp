/*
 * Builds the console's window in code, connects each widget to its handler and each TClient signal
 * to a Client* handler, and drives the client from the operator's actions. FMode records which
 * answer the window is waiting for; SetMode enables the account actions only when idle with an
 * open connection, and going idle hides the account group. FInfo holds the account shown last; an
 * edit is built by comparing the form with it, so that only changed parts are sent. FLabels pairs
 * each field with its label, so SetField greys or enables both together.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "account_list_model.h"
#include "password_digest.h"

using namespace admin_layout;

namespace {

// These helpers create a child widget and set its object name in one step.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text = {}) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TfrmBrandel::TfrmBrandel(QWidget* parent) : QWidget(parent) {
  // FormCreate
  setObjectName("frmBrandel");
  setWindowTitle("Brandel");
  FClient = new brandel::TClient(this);
  // The model gets a function that reads the client's open flag each time it is called, not a copy
  // of the flag taken now.
  FIDs = new brandel::TAccountListModel([this] { return FClient->ConnectionOpen(); }, this);
  FFiltered = new QSortFilterProxyModel(this);
  // The view shows the proxy, so the filter narrows the ids without case sensitivity, and indexes
  // taken from the view are proxy indexes.
  FFiltered->setSourceModel(FIDs);
  FFiltered->setFilterCaseSensitivity(Qt::CaseInsensitive);

  // Both default to modal boxes; AskYesNo counts any result other than No as a yes.
  ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
  AskYesNo = [this](const QString& text) {
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
  };

  // A disabled edit or drop-down shows the button face, an enabled one the window colour.
  setStyleSheet("QLineEdit:disabled, QComboBox:disabled { background: palette(button); }"
                "QListWidget#lbLog { background: #FFFBF0; }");

  // Connection
  auto* Label1 = MakeLabel(this, "Label1", "Addr:");
  edHost = MakeEdit(this, "edHost", "127.0.0.1");
  auto* Label3 = MakeLabel(this, "Label3", "Port:");
  edPort = MakeEdit(this, "edPort", "10010");
  auto* Label2 = MakeLabel(this, "Label2", "Password:");
  edPassword = MakeEdit(this, "edPassword");
  edPassword->setEchoMode(QLineEdit::Password);
  btnConnect = MakeButton(this, "btnConnect", "Connect");
  btnDisconnect = MakeButton(this, "btnDisconnect", "Disconnect");
  btnDisconnect->setEnabled(false);
  // Registering the connection labels lets SetConnectionControls disable each label together with
  // its edit.
  FLabels[edHost] = Label1;
  FLabels[edPort] = Label3;
  FLabels[edPassword] = Label2;

  auto* connection = new QGridLayout;
  connection->addWidget(Label1, 0, 0);
  connection->addWidget(edHost, 0, 1);
  connection->addWidget(Label3, 0, 2);
  connection->addWidget(edPort, 0, 3);
  connection->addWidget(Label2, 1, 0);
  connection->addWidget(edPassword, 1, 1, 1, 3);
  connection->addWidget(btnConnect, 0, 4);
  connection->addWidget(btnDisconnect, 1, 4);
  // The host column stretches three times as much as the port column.
  connection->setColumnStretch(1, 3);
  connection->setColumnStretch(3, 1);

  // Accounts
  lblPlayerCount = MakeLabel(this, "lblPlayerCount", "Active: 0");
  btnReloadList = MakeButton(this, "btnReloadList", "Refresh");
  edFilter = MakeEdit(this, "edFilter");
  edFilter->setPlaceholderText("Filter");
  edFilter->setClearButtonEnabled(true);
  lbAccounts = new QListView(this);
  lbAccounts->setObjectName("lbAccounts");
  lbAccounts->setModel(FFiltered);
  lbAccounts->setUniformItemSizes(true);
  // Ids cannot be edited in place; a click only selects one.
  lbAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  btnNew = MakeButton(this, "btnNew", "New");
  btnEdit = MakeButton(this, "btnEdit", "Edit");
  btnKick = MakeButton(this, "btnKick", "Kick");
  btnDelete = MakeButton(this, "btnDelete", "Delete");

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(lblPlayerCount, 1);
  countRow->addWidget(btnReloadList);
  auto* actions = new QGridLayout;
  actions->addWidget(btnNew, 0, 0);
  actions->addWidget(btnEdit, 0, 1);
  actions->addWidget(btnKick, 1, 0);
  actions->addWidget(btnDelete, 1, 1);
  auto* accounts = new QVBoxLayout;
  accounts->addLayout(countRow);
  accounts->addWidget(edFilter);
  accounts->addWidget(lbAccounts, 1);
  accounts->addLayout(actions);

  // Account group
  gbAccountInfo = new QGroupBox("AccountInfo", this);
  gbAccountInfo->setObjectName("gbAccountInfo");
  edAccountID = MakeEdit(gbAccountInfo, "edAccountID");
  edAccountPassword = MakeEdit(gbAccountInfo, "edAccountPassword");
  edAccountPassword->setEchoMode(QLineEdit::Password);
  edCharName = MakeEdit(gbAccountInfo, "edCharName");
  cbDenied = new QComboBox(gbAccountInfo);
  cbDenied->setObjectName("cbDenied");
  // Order matters: index 0 means not denied and index 1 denied, as ShowAccount and btnSendClick
  // read it.
  cbDenied->addItems({"許可", "拒否"});
  cbAuthType = new QComboBox(gbAccountInfo);
  cbAuthType->setObjectName("cbAuthType");
  // The index is the AuthType value itself (0, 1 or 2); ShowAccount shows any other stored value
  // as index 0.
  cbAuthType->addItems({"None", "Navi", "GM"});
  lblDamaged = MakeLabel(gbAccountInfo, "lblDamaged",
                         "Damaged: the stored data could not be read whole.\nLogin is refused until it is repaired.");
  lblDamaged->setStyleSheet("color: #B00000;");
  lblDamaged->setWordWrap(true);
  // Shown only when a DamagedMark answer for the shown account says the account is damaged.
  lblDamaged->hide();
  btnSend = MakeButton(gbAccountInfo, "btnSend", "Send");
  btnCancel = MakeButton(gbAccountInfo, "btnCancel", "Cancel");
  auto* form = new QFormLayout;
  // Each row gives the label's object name, its caption and its field; the loop creates the labels
  // and records them in FLabels.
  const std::pair<const char*, std::pair<const char*, QWidget*>> rows[] = {
      {"lblAccountID", {"AccountID:", edAccountID}},    {"lblAccountPassword", {"Password:", edAccountPassword}},
      {"lblCharName", {"CharName:", edCharName}},       {"lblDenied", {"Denied:", cbDenied}},
      {"lblAuthType", {"AuthType:", cbAuthType}},
  };
  for (const auto& [name, row] : rows) {
    QLabel* label = MakeLabel(gbAccountInfo, name, row.first);
    FLabels[row.second] = label;
    form->addRow(label, row.second);
  }
  auto* groupButtons = new QHBoxLayout;
  groupButtons->addStretch(1);
  groupButtons->addWidget(btnSend);
  groupButtons->addWidget(btnCancel);
  auto* group = new QVBoxLayout(gbAccountInfo);
  group->addLayout(form);
  group->addWidget(lblDamaged);
  group->addStretch(1);
  group->addLayout(groupButtons);
  // The group stays hidden until an account is shown or New or Edit opens it.
  gbAccountInfo->hide();

  auto* middle = new QHBoxLayout;
  middle->addLayout(accounts, 2);
  middle->addWidget(gbAccountInfo, 3);

  // Log and announcement
  lbLog = new QListWidget(this);
  lbLog->setObjectName("lbLog");
  edAnnounce = MakeEdit(this, "edAnnounce");
  edAnnounce->setPlaceholderText("Announcement (Enter sends)");

  auto* window = new QVBoxLayout(this);
  window->addLayout(connection);
  window->addLayout(middle, 3);
  window->addWidget(lbLog, 1);
  window->addWidget(edAnnounce);
  resize(500, 487);

  connect(btnConnect, &QPushButton::clicked, this, &TfrmBrandel::btnConnectClick);
  connect(edPassword, &QLineEdit::returnPressed, this, &TfrmBrandel::btnConnectClick);
  connect(btnDisconnect, &QPushButton::clicked, this, &TfrmBrandel::btnDisconnectClick);
  connect(btnReloadList, &QPushButton::clicked, this, &TfrmBrandel::btnReloadListClick);
  connect(lbAccounts, &QListView::clicked, this, &TfrmBrandel::lbAccountsClick);
  connect(btnNew, &QPushButton::clicked, this, &TfrmBrandel::btnNewClick);
  connect(btnEdit, &QPushButton::clicked, this, &TfrmBrandel::btnEditClick);
  connect(btnKick, &QPushButton::clicked, this, &TfrmBrandel::btnKickClick);
  connect(btnDelete, &QPushButton::clicked, this, &TfrmBrandel::btnDeleteClick);
  connect(btnSend, &QPushButton::clicked, this, &TfrmBrandel::btnSendClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmBrandel::btnCancelClick);
  connect(edAnnounce, &QLineEdit::returnPressed, this, &TfrmBrandel::edAnnounceKeyPress);
  // A fixed-string filter, so characters such as "." or "*" in the filter are matched literally.
  connect(edFilter, &QLineEdit::textChanged, FFiltered, &QSortFilterProxyModel::setFilterFixedString);

  using brandel::TClient;
  connect(FClient, &TClient::OnConnected, this, &TfrmBrandel::ClientConnected);
  connect(FClient, &TClient::OnDisconnected, this, &TfrmBrandel::ClientDisconnected);
  connect(FClient, &TClient::OnMessage, this, &TfrmBrandel::Log);
  connect(FClient, &TClient::OnClosed, this, &TfrmBrandel::ClientClosed);
  // The list is emptied when a reload is requested because the answers are appended to it.
  connect(FClient, &TClient::OnAccountListCleared, this, [this] { FIDs->Clear(); });
  connect(FClient, &TClient::OnAccountList, this, &TfrmBrandel::ClientAccountList);
  connect(FClient, &TClient::OnAccountCreated, this, &TfrmBrandel::ClientAccountCreated);
  connect(FClient, &TClient::OnAccountDeleted, this, &TfrmBrandel::ClientAccountDeleted);
  connect(FClient, &TClient::OnAccountInfo, this, &TfrmBrandel::ClientAccountInfo);
  connect(FClient, &TClient::OnAccountEdited, this, &TfrmBrandel::ClientAccountEdited);
  connect(FClient, &TClient::OnDamagedMark, this, [this](int result, const QString& id, bool damaged) {
    // An answer about an account no longer shown changes nothing.
    if (result == kRcDone && id == QString::fromStdString(FInfo.AccountID)) lblDamaged->setVisible(damaged);
  });
  connect(FClient, &TClient::OnPlayerCount, this,
          [this](int count) { lblPlayerCount->setText(QString("Active: %1").arg(count)); });
  connect(FClient, &TClient::OnAnnounce, this, [this](const QString& text) { Log("> " + text); });
  // With no connection yet, this leaves the action buttons disabled and the group hidden.
  SetMode(mdIdle);
}

const QStringList& TfrmBrandel::AccountIDs() const { return FIDs->IDs(); }

void TfrmBrandel::SetMode(TMode mode) {
  FMode = mode;
  bool idle = mode == mdIdle;
  // Example: in mdView with an open connection, actions is false, so all four buttons and the list
  // are disabled until the answer sets the mode back to idle.
  bool actions = idle && FClient->ConnectionOpen();
  for (QPushButton* button : {btnNew, btnEdit, btnKick, btnDelete}) button->setEnabled(actions);
  lbAccounts->setEnabled(idle);
  // Going idle hides the group, so a caller that shows the group must call SetMode first.
  if (idle) gbAccountInfo->hide();
}

void TfrmBrandel::Log(const QString& text) {
  // Each line is prefixed with the local time, written with a two-digit year.
  lbLog->addItem(QDateTime::currentDateTime().toString("[yy/MM/dd hh:mm:ss] ") + text);
  lbLog->scrollToBottom();
}

QString TfrmBrandel::SelectedID() const {
  QModelIndex index = lbAccounts->currentIndex();
  // The current index can remain set after the selection is cleared, so it also has to be
  // selected; an empty result means nothing is selected, and the callers then do nothing.
  if (!index.isValid() || !lbAccounts->selectionModel()->isSelected(index)) return {};
  return index.data().toString();
}

void TfrmBrandel::SetConnectionControls(bool connected) {
  btnConnect->setEnabled(!connected);
  btnDisconnect->setEnabled(connected);
  // The host, port and password can be changed only while no connection is in use.
  for (QLineEdit* edit : {edHost, edPort, edPassword}) SetField(edit, !connected);
}

void TfrmBrandel::SetField(QWidget* field, bool enabled) {
  field->setEnabled(enabled);
  // A field with no entry in FLabels gets a null label from value(), so only the field changes.
  if (QLabel* label = FLabels.value(field)) label->setEnabled(enabled);
}

void TfrmBrandel::ShowGroup(const QString& caption) {
  gbAccountInfo->setTitle(caption);
  gbAccountInfo->show();
}

void TfrmBrandel::btnConnectClick() {
  // The controls are locked first and unlocked again only when the port is rejected.
  SetConnectionControls(true);
  bool number = false;
  // Example: " 10010 " trims and parses; "abc" fails the parse; "70000" and "-1" parse but fail
  // the range check, so the cast below always gets a value from 0 to 65535.
  qlonglong port = edPort->text().trimmed().toLongLong(&number);
  if (!number) {
    Log("ポート番号が不正です.");
    return SetConnectionControls(false);
  }
  if (port < 0 || port > 65535) {
    Log("ポート番号は0～65535の間で指定して下さい.");
    return SetConnectionControls(false);
  }
  // The connection controls stay locked until ClientClosed unlocks them.
  FClient->Connect(edHost->text(), uint16_t(port), edPassword->text());
}

void TfrmBrandel::btnDisconnectClick() {
  btnDisconnect->setEnabled(false);
  // Close raises OnClosed, which unlocks the connection controls through ClientClosed.
  FClient->Close();
}

void TfrmBrandel::closeEvent(QCloseEvent* event) {
  // FormCloseQuery
  btnDisconnect->setEnabled(false);
  FClient->Close();
  // The connection is aborted before the window closes.
  event->accept();
}

void TfrmBrandel::btnReloadListClick() {
  if (!FClient->ConnectionOpen()) return;
  FClient->RequestAccountList();
  FClient->RequestPlayerCount();
  // Refresh stays disabled until ClientAccountList re-enables it on the next list answer.
  btnReloadList->setEnabled(false);
}

void TfrmBrandel::lbAccountsClick() {
  QString id = SelectedID();
  if (!FClient->ConnectionOpen() || id.isEmpty()) return;
  // mdView locks the list and the actions until ClientAccountInfo answers.
  SetMode(mdView);
  FClient->RequestAccountInfo(id);
}

void TfrmBrandel::btnNewClick() {
  if (!FClient->ConnectionOpen()) return;
  SetMode(mdNew);
  // In a new account only the ID and password can be entered; an index of -1 leaves both
  // drop-downs blank.
  for (QLineEdit* edit : {edAccountID, edAccountPassword, edCharName}) edit->clear();
  SetField(edAccountID, true);
  SetField(edAccountPassword, true);
  SetField(edCharName, false);
  for (QComboBox* box : {cbDenied, cbAuthType}) {
    box->setCurrentIndex(-1);
    SetField(box, false);
  }
  lblDamaged->hide();
  btnSend->setEnabled(true);
  btnCancel->setEnabled(true);
  ShowGroup("New Account");
}

void TfrmBrandel::btnEditClick() {
  QString id = SelectedID();
  if (!FClient->ConnectionOpen() || id.isEmpty()) return;
  // The edit starts from the shown account; another selected account is fetched and shown first.
  if (id != QString::fromStdString(FInfo.AccountID)) return lbAccountsClick();
  SetMode(mdEdit);
  ShowAccount(FInfo);
  // ShowAccount put the stored password value into this field; it is cleared so that an untouched
  // field means no change in btnSendClick.
  edAccountPassword->clear();
  SetField(edAccountID, false);
  SetField(edAccountPassword, true);
  // The character name can be edited only when the shown account already has one.
  SetField(edCharName, !edCharName->text().isEmpty());
  SetField(cbDenied, true);
  SetField(cbAuthType, true);
  btnSend->setEnabled(true);
  btnCancel->setEnabled(true);
  ShowGroup("Edit Account");
}

void TfrmBrandel::btnKickClick() {
  QString id = SelectedID();
  if (id.isEmpty()) return;
  SetMode(mdKick);
  // A kick is an edit that carries only the online part, set to false.
  FClient->EditAccount(TAccountInfo{.AccountID = id.toStdString(), .Flags = kPartOnline, .Online = false});
}

void TfrmBrandel::btnDeleteClick() {
  QString id = SelectedID();
  if (id.isEmpty()) return;
  if (!AskYesNo(QString("Are you sure you want to delete this account? (%1)").arg(id))) return;
  // The mode is set after the confirmation, so declining leaves the window idle.
  SetMode(mdDelete);
  FClient->DeleteAccount(id);
}

void TfrmBrandel::btnSendClick() {
  switch (FMode) {
    case mdNew: {
      QString id = edAccountID->text();
      QString password = edAccountPassword->text();
      if (id.isEmpty()) return ShowMessage("Input account ID");
      if (password.isEmpty()) return ShowMessage("Input password.");
      // The length is counted in UTF-16 units of the typed password, before it is digested.
      if (password.size() > kMaxPasswordLength) return ShowMessage("Maximum length of 18 characters.");
      // Only the digest of the password is sent.
      FClient->CreateAccount(id, brandel::PasswordDigest(password));
      // Send stays disabled until ClientAccountCreated answers: a success sets the mode to idle,
      // and a failure enables Send again.
      btnSend->setEnabled(false);
      return;
    }
    case mdEdit: {
      TAccountInfo edit;
      edit.AccountID = FInfo.AccountID;
      // Flags starts at 0 and gains one bit for each changed part; an edit with no changes is sent
      // with Flags 0.
      edit.Flags = 0;
      QString password = edAccountPassword->text();
      // The console never sees the stored password: an empty field changes nothing.
      if (!password.isEmpty()) {
        if (password.size() > kMaxPasswordLength) return ShowMessage("Maximum length of 18 characters.");
        QString digest = brandel::PasswordDigest(password);
        // The comparison ignores case, so a password whose digest equals the stored value except
        // for the case of its hex letters is not sent.
        if (digest.compare(QString::fromStdString(FInfo.Password), Qt::CaseInsensitive) != 0) {
          edit.Flags |= kPartPassword;
          edit.Password = digest.toStdString();
        }
      }
      QString name = edCharName->text();
      // The name is sent only when the field is enabled, not empty and different when case is
      // ignored; clearing the field or changing only letter case sends nothing.
      if (edCharName->isEnabled() && !name.isEmpty() &&
          name.compare(QString::fromStdString(FInfo.CharName), Qt::CaseInsensitive) != 0) {
        edit.Flags |= kPartCharaName;
        edit.CharName = name.toStdString();
      }
      // Index 1 means denied, the same mapping ShowAccount uses.
      if (cbDenied->currentIndex() != (FInfo.Denied ? 1 : 0)) {
        edit.Flags |= kPartDenied;
        edit.Denied = cbDenied->currentIndex() == 1;
      }
      // Uses the mapping ShowAccount uses: a stored AuthType of 7 shows as 0, so leaving None
      // selected sends nothing, while choosing Navi sends 1.
      int shownAuthType = FInfo.AuthType == 1 || FInfo.AuthType == 2 ? FInfo.AuthType : 0;
      if (cbAuthType->currentIndex() != shownAuthType) {
        edit.Flags |= kPartAuthType;
        // std::max turns an index of -1 (no selection) into 0.
        edit.AuthType = uint8_t(std::max(cbAuthType->currentIndex(), 0));
      }
      FClient->EditAccount(edit);
      btnSend->setEnabled(false);
      return;
    }
    case mdKick:
      // These cases act on FInfo's account, not on the current selection.
      FClient->EditAccount(TAccountInfo{.AccountID = FInfo.AccountID, .Flags = kPartOnline, .Online = false});
      return;
    case mdDelete: FClient->DeleteAccount(QString::fromStdString(FInfo.AccountID)); return;
    default: return;
  }
}

// Going idle hides the group, which discards whatever was typed into it.
void TfrmBrandel::btnCancelClick() { SetMode(mdIdle); }

void TfrmBrandel::edAnnounceKeyPress() {
  // A text too long for the message stays in the edit, to be shortened.
  if (FClient->Announce(edAnnounce->text())) edAnnounce->clear();
}

void TfrmBrandel::ClientConnected() {
  Log("Connected to server.");
  // Setting the mode again re-reads the open flag, so the actions become enabled once connected.
  SetMode(mdIdle);
}

void TfrmBrandel::ClientDisconnected() {
  Log("Disconnected from server.");
  // The connection controls stay locked here; they are unlocked only when OnClosed reaches
  // ClientClosed.
  SetMode(mdIdle);
}

void TfrmBrandel::ClientClosed() {
  SetConnectionControls(false);
  // The ids of a closed connection are removed from the list.
  FIDs->Clear();
  SetMode(mdIdle);
}

void TfrmBrandel::ClientAccountList(const QStringList& ids) {
  // The ids are appended to the list that was emptied when the request was made.
  FIDs->Append(ids);
  btnReloadList->setEnabled(true);
  SetMode(mdIdle);
}

void TfrmBrandel::ClientAccountCreated(int result, const QString& id) {
  if (result == kRcDone) {
    // A new account is added to the list directly, without a reload.
    FIDs->Append({id});
    Log(QString("Added account. (%1)").arg(id));
    return SetMode(mdIdle);
  }
  // The form stays open to be corrected or cancelled.
  Log(QString("Invalid account ID. (%1)").arg(id));
  btnSend->setEnabled(true);
}

void TfrmBrandel::ClientAccountDeleted(int result, const QString& id) {
  if (result == kRcDone) {
    FIDs->Remove(id);
    Log(QString("Removed account. (%1)").arg(id));
  } else if (result == kRcNoAccount) {
    Log(QString("Account does not exists. (%1)").arg(id));
  } else {
    Log(QString("Failed to remove account. (%1)").arg(id));
  }
  // The group is hidden for every result, because the account shown may be the one just deleted.
  gbAccountInfo->hide();
  SetMode(mdIdle);
}

void TfrmBrandel::ShowAccount(const TAccountInfo& info) {
  FInfo = info;
  edAccountID->setText(QString::fromStdString(info.AccountID));
  // The password field gets the password value from the account information; the field is masked.
  edAccountPassword->setText(QString::fromStdString(info.Password));
  edCharName->setText(QString::fromStdString(info.CharName));
  cbDenied->setCurrentIndex(info.Denied ? 1 : 0);
  cbAuthType->setCurrentIndex(info.AuthType == 1 || info.AuthType == 2 ? info.AuthType : 0);
}

void TfrmBrandel::ClientAccountInfo(int result, const TAccountInfo& info) {
  // Going idle first hides the group, so ShowGroup below must come after this call; it also
  // unlocks the list.
  SetMode(mdIdle);
  if (result != kRcDone) {
    Log(QString("Account does not exists. (%1)").arg(QString::fromStdString(info.AccountID)));
    return gbAccountInfo->hide();
  }
  // The damaged mark is not part of the account line: it is asked for once the account is shown.
  lblDamaged->hide();
  ShowAccount(info);
  // Asked for after ShowAccount has set FInfo, so the answer's id can be matched against the
  // account shown.
  FClient->RequestDamagedMark(QString::fromStdString(info.AccountID));
  // The casts give the initializer list one element type, because the fields mix edits and
  // drop-downs.
  for (QWidget* field : {static_cast<QWidget*>(edAccountID), static_cast<QWidget*>(edAccountPassword),
                         static_cast<QWidget*>(edCharName), static_cast<QWidget*>(cbDenied),
                         static_cast<QWidget*>(cbAuthType)})
    SetField(field, false);
  btnSend->setEnabled(false);
  // A viewed account is read-only; New or Edit opens the group for changes.
  btnCancel->setEnabled(false);
  ShowGroup("Account Information");
}

void TfrmBrandel::ClientAccountEdited(int result, const TAccountInfo& info) {
  QString id = QString::fromStdString(info.AccountID);
  switch (result) {
    case kRcDone:
      SetMode(mdIdle);
      // The answer carries the parts that were sent: they update the shown account.
      if (info.AccountID == FInfo.AccountID) {
        if (info.Flags & kPartCharaName) FInfo.CharName = info.CharName;
        if (info.Flags & kPartDenied) FInfo.Denied = info.Denied;
        if (info.Flags & kPartAuthType) FInfo.AuthType = info.AuthType;
        if (info.Flags & kPartOnline) FInfo.Online = info.Online;
      }
      Log(QString("Changed account information. (%1)").arg(id));
      return;
    case kRcNoAccount:
      SetMode(mdIdle);
      Log(QString("Account does not exists. (%1)").arg(id));
      return;
    // A name that cannot be set leaves the form open, to be corrected or cancelled.
    case kRcBadCharaName:
      Log(QString("Invalid character name. (%1)").arg(id));
      btnSend->setEnabled(true);
      return;
    case kRcNoChara:
      Log(QString("Account has no character. (%1)").arg(id));
      btnSend->setEnabled(true);
      return;
  }
}
