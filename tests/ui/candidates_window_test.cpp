// The table of every candidate core, driven offscreen as a user drives it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "main_window_fixture.h"
#include "ui/candidates_window.h"

namespace korvena::testing {
namespace {

class CandidatesWindowTest : public MainWindowTest {
 protected:
  // Opens the main window and runs the menu command.
  CCandidatesDlg& OpenTable() {
    Open();
    window_->SetCandidatesSettingsFile(QString::fromStdString(Path("table.ini")));
    QAction* command = window_->menuBar()->findChild<QAction*>(QStringLiteral("menuCandidates"));
    EXPECT_NE(command, nullptr);
    command->trigger();
    Settle();
    CCandidatesDlg* table = window_->candidatesWindow();
    EXPECT_NE(table, nullptr);
    return *table;
  }
  static int Column(const char* key) {
    const auto& columns = CandidateColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (std::string_view(columns[i].key) == key) return static_cast<int>(i);
    ADD_FAILURE() << key;
    return 0;
  }
  static QString Cell(CCandidatesDlg& t, int row, const char* key) {
    return t.proxy()->index(row, Column(key)).data().toString();
  }
  static int RowOf(CCandidatesDlg& t, const QString& name) {
    for (int r = 0; r < t.proxy()->rowCount(); ++r)
      if (Cell(t, r, "name") == name) return r;
    return -1;
  }
};

TEST_F(CandidatesWindowTest, MenuCommandOpensANonModalTableOfTheShapeBesideAbout) {
  WriteCatalogue();
  CCandidatesDlg& t = OpenTable();
  const QList<QAction*> actions = window_->menuBar()->actions();
  ASSERT_GE(actions.size(), 2);  // the other commands follow it
  EXPECT_EQ(actions[0]->text(), QStringLiteral("О программе... "));  // keeps its place
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Все варианты…"));
  EXPECT_TRUE(t.isVisible());
  EXPECT_FALSE(t.isModal());
  EXPECT_TRUE(window_->isEnabled());
  // The ring shape of the record: its two rings in list order.
  EXPECT_EQ(t.findChild<QComboBox*>(QStringLiteral("shape"))->currentText(), QStringLiteral("R"));
  ASSERT_EQ(t.proxy()->rowCount(), 2);
  EXPECT_EQ(Cell(t, 0, "name"), QStringLiteral("R 10/6/4 N87"));
  // Units in the headers, numbers to the right.
  EXPECT_EQ(t.proxy()->headerData(Column("supplyCurrent"), Qt::Horizontal).toString(),
            QStringLiteral("Ток потребления, А"));
  EXPECT_EQ(t.proxy()->index(0, Column("induction")).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight,
            Qt::AlignRight);
  EXPECT_TRUE(t.table()->isColumnHidden(Column("outputTurns2")));  // no second output in use
  EXPECT_FALSE(t.table()->isColumnHidden(Column("outputTurns1")));

  // The small ring cannot pass 200 W: a warning icon and the boxes spelled out.
  const QModelIndex warnings = t.proxy()->index(0, Column("warnings"));
  EXPECT_FALSE(warnings.data(Qt::DecorationRole).value<QIcon>().isNull());
  const std::string tip = warnings.data(Qt::ToolTipRole).toString().toStdString();
  EXPECT_EQ(tip.rfind("Потребляемая мощность больше габаритной мощности.", 0), 0u) << tip;
  EXPECT_NE(tip.find("Заполнение окна сердечника слишком велико."), std::string::npos) << tip;
  // The core the automatic selection took is highlighted.
  const int taken = RowOf(t, Qs(window_->model().state().coreName));
  ASSERT_GE(taken, 0);
  EXPECT_TRUE(t.proxy()->index(taken, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(Cell(t, taken, "autoSelected"), QStringLiteral("да"));

  QDir().mkpath(QStringLiteral(KORVENA_BINARY_DIR "/screenshots"));
  t.findChild<QComboBox*>(QStringLiteral("shape"))->setCurrentIndex(CandidatesWindowModel::kChoiceAll);
  Settle();
  t.grab().save(QStringLiteral(KORVENA_BINARY_DIR "/screenshots/all-candidates.png"));
}

TEST_F(CandidatesWindowTest, SortFilterAndApplyTakeTheCoreIntoTheMainWindow) {
  WriteCatalogue();
  CCandidatesDlg& t = OpenTable();
  t.findChild<QComboBox*>(QStringLiteral("shape"))->setCurrentIndex(CandidatesWindowModel::kChoiceAll);
  Settle();
  ASSERT_EQ(t.proxy()->rowCount(), 3);

  // Sorting by the overall power, by its number, biggest first.
  t.table()->horizontalHeader()->setSortIndicator(Column("overallPower"), Qt::DescendingOrder);
  Settle();
  for (int r = 1; r < 3; ++r)
    EXPECT_GE(Cell(t, r - 1, "overallPower").toDouble(), Cell(t, r, "overallPower").toDouble());

  // Only the suitable: the rows that pass without warnings.
  int suitable = 0;
  for (const CandidateRow& row : t.model().candidates().rows) suitable += row.Suitable() ? 1 : 0;
  ASSERT_GT(suitable, 0);
  ASSERT_LT(suitable, 3);
  QTest::mouseClick(t.findChild<QCheckBox*>(QStringLiteral("onlySuitable")), Qt::LeftButton);
  Settle();
  EXPECT_EQ(t.proxy()->rowCount(), suitable);
  for (int r = 0; r < t.proxy()->rowCount(); ++r) {
    EXPECT_EQ(Cell(t, r, "passes"), QStringLiteral("да"));
    EXPECT_TRUE(Cell(t, r, "warnings").isEmpty());
  }
  QTest::mouseClick(t.findChild<QCheckBox*>(QStringLiteral("onlySuitable")), Qt::LeftButton);
  Settle();
  ASSERT_EQ(t.proxy()->rowCount(), 3);

  // "Применить" on the E core: the main window takes it, selection off.
  const int e = RowOf(t, QStringLiteral("E 42/21/15 N87"));
  ASSERT_GE(e, 0);
  const QString induction = Cell(t, e, "induction");
  t.table()->setCurrentIndex(t.proxy()->index(e, 0));
  QPushButton* apply = t.findChild<QPushButton*>(QStringLiteral("apply"));
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  Settle();
  EXPECT_EQ(Shown("coreName"), "E 42/21/15 N87");
  EXPECT_FALSE(Find<QCheckBox>("autoCoreSelection")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("coreShapeE")->isChecked());  // the E shape
  EXPECT_EQ(QString::fromStdString(Shown("inductionValue")), induction);

  // Double-click on the big ring does the same.
  const int ring = RowOf(t, QStringLiteral("R 40.0/25.0/11.0 Россия"));
  ASSERT_GE(ring, 0);
  const QModelIndex cell = t.proxy()->index(ring, Column("name"));
  QTest::mouseClick(t.table()->viewport(), Qt::LeftButton, {}, t.table()->visualRect(cell).center());
  QTest::mouseDClick(t.table()->viewport(), Qt::LeftButton, {}, t.table()->visualRect(cell).center());
  Settle();
  EXPECT_EQ(Shown("coreName"), "R 40.0/25.0/11.0 Россия");
  EXPECT_TRUE(Find<QRadioButton>("coreShapeRing")->isChecked());  // the ring shape
}

TEST_F(CandidatesWindowTest, TableFollowsTheMainWindowsCalculation) {
  WriteCatalogue();
  CCandidatesDlg& t = OpenTable();
  const QString before = Cell(t, 1, "primaryTurns");
  TypeInto(Find<QLineEdit>("frequency"), "20");  // a fifth of the frequency
  QTest::mouseClick(Find<QPushButton>("calculateButton"), Qt::LeftButton);
  Settle();
  EXPECT_NE(Cell(t, 1, "primaryTurns"), before);
  // A refused input empties the table and says why.
  prompt_.log.clear();
  TypeInto(Find<QLineEdit>("frequency"), "0");
  QTest::mouseClick(Find<QPushButton>("calculateButton"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(t.proxy()->rowCount(), 0);
  ASSERT_EQ(prompt_.log.size(), 1u);  // the calculation's message only, not a second box
  EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("status"))->text(), Qs(prompt_.log[0].text));
}

TEST_F(CandidatesWindowTest, MissingCatalogueGivesTheMessageAndAnEmptyTableThatSaysWhy) {
  CCandidatesDlg& t = OpenTable();
  EXPECT_EQ(t.proxy()->rowCount(), 0);
  const std::string missing = "В папке с программой отсутствует файл базы данных сердечников!";
  ASSERT_FALSE(prompt_.log.empty());
  EXPECT_EQ(Utf8FromCp1251(prompt_.log.back().text), missing);
  EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("status"))->text().toStdString(), missing);
}

TEST_F(CandidatesWindowTest, SizeColumnWidthsAndSortOrderAreRemembered) {
  WriteCatalogue();
  {
    CCandidatesDlg& t = OpenTable();
    t.resize(900, 333);
    t.table()->setColumnWidth(Column("name"), 217);
    t.table()->horizontalHeader()->setSortIndicator(Column("coreLoss"), Qt::DescendingOrder);
    t.close();
    Settle();
    window_.reset();
  }
  CCandidatesDlg& t = OpenTable();
  EXPECT_EQ(t.size(), QSize(900, 333));
  EXPECT_EQ(t.table()->columnWidth(Column("name")), 217);
  EXPECT_EQ(t.table()->horizontalHeader()->sortIndicatorSection(), Column("coreLoss"));
  EXPECT_EQ(t.table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Korvena.ini"))) &&
               ReadFile("Korvena.ini").find("geometry") != std::string::npos);
}

}  // namespace
}  // namespace korvena::testing
