// brandel::TAccountListModel: the account list box's rows: one string list of account IDs that
// the view asks row by row (it holds only the count), empty while no connection is open.
// The window filters it through a QSortFilterProxyModel. GUI thread.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

namespace brandel {

class TAccountListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  TAccountListModel(std::function<bool()> connectionOpen, QObject* parent = nullptr)
      : QAbstractListModel(parent), FConnectionOpen(std::move(connectionOpen)) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !FConnectionOpen() ? 0 : int(FIDs.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !FConnectionOpen() || index.row() < 0 || index.row() >= FIDs.size()) return {};
    return FIDs[index.row()];
  }

  const QStringList& IDs() const { return FIDs; }
  void Clear() {
    beginResetModel();
    FIDs.clear();
    endResetModel();
  }
  void Append(const QStringList& ids) {
    if (ids.isEmpty()) return;
    beginInsertRows({}, int(FIDs.size()), int(FIDs.size() + ids.size()) - 1);
    FIDs += ids;
    endInsertRows();
  }
  void Remove(const QString& id) {
    int row = int(FIDs.indexOf(id));
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    FIDs.removeAt(row);
    endRemoveRows();
  }
  // The view's row count follows the connection-open flag.
  void Refresh() {
    beginResetModel();
    endResetModel();
  }

 private:
  std::function<bool()> FConnectionOpen;
  QStringList FIDs;
};

}  // namespace brandel
