/*
 * Builds the list editor window and passes each chooser pick, "Incluir" and double-click to the
 * OptionListEditor it owns, then redraws the list from that editor's texts. The kind given by the
 * subclass sets the captions and whether the list chooser shows. Each way out goes through
 * unloadSelf, which every subclass supplies; "Salvar" first runs handOver, which does nothing
 * unless a subclass overrides it.
 */
#include "settings/ui/optionlistwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "data/pdvdb.h"

OptionListWindow::OptionListWindow(OptionListEditor::Kind kind)
    : Label1(new QLabel(this)),
      Label2(new QLabel(QStringLiteral("Lista de Opções"), this)),
      Combo2(new QComboBox(this)),
      Label3(new QLabel(this)),
      Text1(new QLineEdit(this)),
      incluir(new QPushButton(QStringLiteral("Incluir"), this)),
      List_opcoes(new QListWidget(this)),
      Salvar(new QPushButton(QStringLiteral("Salvar"), this)),
      sair(new QPushButton(QStringLiteral("Sair"), this)),
      editor_(std::make_unique<OptionListEditor>(PdvDb::live(), kind)) {
    setWindowTitle(QString(99, QLatin1Char(' ')) + QStringLiteral("Editor de Receita"));
    const bool sabores = kind == OptionListEditor::Kind::Sabores;
    Label1->setText(sabores ? QStringLiteral("Opções") : QStringLiteral("Locais"));
    Label3->setText(sabores ? QStringLiteral("Opção") : QStringLiteral("Local"));
    // The object names Label1, Label2 and Label3 follow the order of this list, with n counting
    // from 1.
    int n = 1;
    for (QLabel *l : {Label1, Label2, Label3}) l->setObjectName(QStringLiteral("Label%1").arg(n++));
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Text1->setObjectName(QStringLiteral("Text1"));
    incluir->setObjectName(QStringLiteral("incluir"));
    List_opcoes->setObjectName(QStringLiteral("List_opcoes"));
    Salvar->setObjectName(QStringLiteral("Salvar"));
    sair->setObjectName(QStringLiteral("sair"));
    // The chooser also takes a typed list number.
    Combo2->setEditable(true);
    // NoInsert keeps typed numbers out of the items. The chooser starts with no item and an empty
    // text, so it shows nothing until the operator picks or types a number.
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems(OptionListEditor::listNumbers());
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(QString());
    // The chooser and its caption only show for sabores. For locais they still exist but stay
    // hidden, so the text that incluir reads from Combo2 stays empty.
    Label2->setVisible(sabores);
    Combo2->setVisible(sabores);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 3);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Combo2, 1, 1);
    layout->addWidget(Label3, 2, 0);
    layout->addWidget(Text1, 2, 1);
    layout->addWidget(incluir, 2, 2);
    layout->addWidget(List_opcoes, 3, 0, 1, 3);
    layout->addWidget(Salvar, 4, 1);
    layout->addWidget(sair, 4, 2);

    // activated fires only on the operator's pick, not on setCurrentIndex, so the setup above does
    // not run Combo2_Click.
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(incluir, &QPushButton::clicked, this, [this] { incluir_Click(); });
    connect(List_opcoes, &QListWidget::itemDoubleClicked, this, [this] { List_opcoes_DblClick(); });
    connect(sair, &QPushButton::clicked, this, [this] { unloadSelf(); });
    // The handover comes before unloading, so sabores can still read the chooser's text.
    connect(Salvar, &QPushButton::clicked, this, [this] {
        handOver();
        unloadSelf();
    });
    // The list shows the editor's entries from the moment the window is built.
    refresh();
}

// Closing by the title bar gives the opener back as "Sair" does.
void OptionListWindow::closeEvent(QCloseEvent *event) {
    event->accept();
    unloadSelf();
}

void OptionListWindow::Combo2_Click() {
    // The text, typed or picked, goes to the editor as it stands.
    editor_->choose(Combo2->currentText());
    refresh();
}

void OptionListWindow::incluir_Click() {
    // The editor takes both the chooser text and the entry, and it answers where the focus goes
    // next. For the chooser, the focus moves there. For the entry, the box is emptied and takes
    // the focus. Any other answer leaves the focus and the entry untouched.
    const OptionListEditor::Focus focus = editor_->incluir(Combo2->currentText(), Text1->text());
    refresh();
    if (focus == OptionListEditor::Focus::ListChooser) {
        Combo2->setFocus();
    } else if (focus == OptionListEditor::Focus::EntryText) {
        Text1->clear();
        Text1->setFocus();
    }
}

void OptionListWindow::List_opcoes_DblClick() {
    // The double-clicked row goes to the editor by its position. That position matches the
    // editor's texts because refresh adds them in the same order.
    editor_->remove(List_opcoes->currentRow());
    refresh();
}

void OptionListWindow::refresh() {
    // The whole list is cleared and refilled, so added or removed entries show, and the row
    // selection is lost.
    List_opcoes->clear();
    List_opcoes->addItems(editor_->texts());
}
