// TfrmBrandel: the console's one window: the connection controls, the player count, the account
// list with its filter and actions, the account group for viewing, creating and editing, the
// log and the announcement line. It drives a brandel::TClient and follows its events; window
// modes say which request it is waiting for. GUI thread.
#pragma once

#include <QWidget>

#include <functional>

#include "client.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;

namespace brandel {
class TAccountListModel;
}

class TfrmBrandel : public QWidget {
  Q_OBJECT

 public:
  enum TMode { mdIdle = 0, mdNew = 1, mdEdit = 2, mdKick = 3, mdDelete = 4, mdView = 5 };
  static constexpr int kMaxPasswordLength = 18;

  explicit TfrmBrandel(QWidget* parent = nullptr);

  brandel::TClient& Client() { return *FClient; }
  TMode Mode() const { return FMode; }
  const QStringList& AccountIDs() const;

  // How the window shows a message box and asks a Yes/No question; tests replace them.
  std::function<void(const QString& text)> ShowMessage;
  std::function<bool(const QString& text)> AskYesNo;

  // The window handlers, by their event names.
  void btnConnectClick();
  void btnDisconnectClick();
  void btnReloadListClick();
  void lbAccountsClick();
  void btnNewClick();
  void btnEditClick();
  void btnKickClick();
  void btnDeleteClick();
  void btnSendClick();
  void btnCancelClick();
  void edAnnounceKeyPress();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetMode(TMode mode);
  void Log(const QString& text);
  QString SelectedID() const;
  void SetConnectionControls(bool connected);
  void SetField(QWidget* field, bool enabled);
  void ShowAccount(const TAccountInfo& info);
  void ShowGroup(const QString& caption);

  void ClientConnected();
  void ClientDisconnected();
  void ClientClosed();
  void ClientAccountList(const QStringList& ids);
  void ClientAccountCreated(int result, const QString& id);
  void ClientAccountDeleted(int result, const QString& id);
  void ClientAccountInfo(int result, const TAccountInfo& info);
  void ClientAccountEdited(int result, const TAccountInfo& info);

  brandel::TClient* FClient;
  brandel::TAccountListModel* FIDs;
  QSortFilterProxyModel* FFiltered;
  TMode FMode = mdIdle;
  TAccountInfo FInfo;  // the account shown last

  QLineEdit *edHost, *edPort, *edPassword;
  QPushButton *btnConnect, *btnDisconnect, *btnReloadList;
  QLabel* lblPlayerCount;
  QLineEdit* edFilter;
  QListView* lbAccounts;
  QPushButton *btnNew, *btnEdit, *btnKick, *btnDelete;
  QGroupBox* gbAccountInfo;
  QLineEdit *edAccountID, *edAccountPassword, *edCharName;
  QComboBox *cbDenied, *cbAuthType;
  QLabel* lblDamaged;
  QPushButton *btnSend, *btnCancel;
  QListWidget* lbLog;
  QLineEdit* edAnnounce;
  // Each edit's and drop-down's label, which follows its enabled state.
  QHash<QWidget*, QLabel*> FLabels;
};
