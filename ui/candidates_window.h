// "Все варианты…": every catalogue core evaluated for the main window's
// inputs, in a sortable table. A thin Qt view over CandidatesWindowModel; it
// follows the main window's calculations and remembers its size, column
// widths and sort order in the user's configuration folder.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <QString>

#include "app/candidates_window_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace korvena {

// The rows as Qt sees them; the sort role holds numbers as numbers.
class CandidatesItemModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kSortRole = Qt::UserRole + 1;
  CandidatesItemModel(CandidatesWindowModel& model, QObject* parent);
  void Reset();
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  CandidatesWindowModel& model_;
};

class CandidatesFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  CandidatesFilter(CandidatesWindowModel& model, QObject* parent);
  void Refilter() { invalidateFilter(); }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  CandidatesWindowModel& model_;
};

class CCandidatesDlg : public QDialog {
  Q_OBJECT
 public:
  // `settingsFile`: where size, column widths and sort order are kept; empty
  // for the user's configuration folder.
  CCandidatesDlg(MainWindowModel& main, UserPrompt& prompt, QString settingsFile = {}, QWidget* parent = nullptr);
  ~CCandidatesDlg() override;

  // The command "Все варианты…": evaluate and show, telling the user when the
  // catalogue is missing.
  void Open();
  // The main window calculated: evaluate again, quietly.
  void Follow();

  CandidatesWindowModel& model() { return model_; }
  QTableView* table() const { return table_; }
  CandidatesFilter* proxy() const { return proxy_; }
  // Applies the row at a proxy index.
  bool ApplyAt(const QModelIndex& proxyIndex);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // QEvent::LanguageChange: every text in the language now set.
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Refresh(UserPrompt* prompt);
  void RetranslateUi();
  void ShowOutputColumns();
  void UpdateButtons();
  void SaveLayout();
  void RestoreLayout();

  CandidatesWindowModel model_;
  UserPrompt& prompt_;
  QString settingsFile_;
  CandidatesItemModel* items_ = nullptr;
  CandidatesFilter* proxy_ = nullptr;
  QComboBox* shape_ = nullptr;
  QCheckBox* onlySuitable_ = nullptr;
  QLabel* status_ = nullptr;
  QTableView* table_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* shapeLabel_ = nullptr;
  bool restored_ = false;
};

}  // namespace korvena
