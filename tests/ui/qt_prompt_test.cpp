#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "cores_test_app.h"
#include "base/messages.h"
#include "engine/text.h"
#include "qtsupport/translation.h"

namespace korvena {
namespace {

struct SeenBox {
  QString caption;
  QString text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the box that is about to run modally and presses the button with the given text.
void AnswerNextBox(SeenBox& seen, const QString& press) {
  QTimer::singleShot(0, [&seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) {
      seen.buttons << b->text();
      if (b->text() == press) b->click();
    }
  });
}

TEST(QtPrompt, BoxesCarryTheProgramsCaptionsAndButtonTexts) {
  testing::EnsureQtApplication();
  QtPrompt prompt;
  int before = 0;
  prompt.SetBeforeBox([&] { ++before; });

  SeenBox ask;
  AnswerNextBox(ask, QStringLiteral("Отмена"));
  EXPECT_FALSE(prompt.Ask("Вы уверены в удалении этого сердечника из базы?"_cp));
  EXPECT_EQ(ask.caption, QStringLiteral("Внимание!"));
  EXPECT_EQ(ask.text, QStringLiteral("Вы уверены в удалении этого сердечника из базы?"));
  EXPECT_TRUE(ask.buttons.contains(QStringLiteral("OK")));
  EXPECT_TRUE(ask.buttons.contains(QStringLiteral("Отмена")));

  SeenBox askOk;
  AnswerNextBox(askOk, QStringLiteral("OK"));
  EXPECT_TRUE(prompt.Ask("?"));

  SeenBox message;
  AnswerNextBox(message, QStringLiteral("OK"));
  prompt.Message("Снизте частоту!"_cp);
  EXPECT_EQ(message.caption, QStringLiteral("Внимание!"));
  EXPECT_EQ(message.buttons, QStringList{QStringLiteral("OK")});
  EXPECT_EQ(message.icon, QMessageBox::NoIcon);

  SeenBox error;
  AnswerNextBox(error, QStringLiteral("OK"));
  prompt.Error("An attempt was made to access an unnamed file past its end.");
  EXPECT_EQ(error.caption, QStringLiteral("Korvena"));
  EXPECT_EQ(error.icon, QMessageBox::Critical);

  EXPECT_EQ(before, 4);
}

}  // namespace
}  // namespace korvena

namespace korvena {
namespace {

// In English the question, its caption and its buttons agree: the question
// says press "Cancel", and there is a "Cancel" to press.
TEST(QtPrompt, EnglishBoxesSpeakEnglishThroughout) {
  testing::EnsureQtApplication();
  ASSERT_TRUE(SetLanguage(Language::English));
  QtPrompt prompt;
  SeenBox ask;
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      QDir().mkpath(QStringLiteral(KORVENA_BINARY_DIR "/screenshots"));
      box->grab().save(QStringLiteral(KORVENA_BINARY_DIR "/screenshots/message-box-en.png"));
    }
  });
  AnswerNextBox(ask, QStringLiteral("Cancel"));
  EXPECT_FALSE(prompt.Ask(MessageText(Msg::AddMaterialQuestion)));
  EXPECT_EQ(ask.caption, QStringLiteral("Warning"));
  EXPECT_EQ(ask.text, QStringLiteral(" Did you choose the material before adding?\nIf not, press \"Cancel\""));
  EXPECT_TRUE(ask.buttons.contains(QStringLiteral("OK")));
  EXPECT_TRUE(ask.buttons.contains(QStringLiteral("Cancel")));
  ASSERT_TRUE(SetLanguage(Language::Russian));
  EXPECT_EQ(MessageText(Msg::AddMaterialQuestion),
            " А не забыли ли Вы перед добавлением выбрать материал?\nЕсли забыли, нажмите \"Отмена\""_cp);
}

}  // namespace
}  // namespace korvena
