#include "frmMain.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/InstanceGuard.h"
#include "core/base/MainWindowLayout.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/base/Utilities.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"
#include "core/language/PersonalWords.h"
#include "core/language/SpellChecker.h"
#include "core/photos/PhotoStore.h"
#include "frmWelcome.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"
#include "gui/book/BookChoice.h"
#include "gui/book/QuestionCommands.h"
#include "gui/book/frmList.h"
#include "gui/book/frmSearch.h"
#include "gui/controls/ctlBackground.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/controls/ctlEdit.h"
#include "gui/controls/ctlFoto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

namespace {

// Layout lengths in twips.
constexpr double DesignWidth = 13365;
constexpr double DesignHeight = 10440;
constexpr double ButtonBarWidth = 2370;
constexpr int ShadowOffset = 3; // pixels
constexpr int AutoSaveSeconds = 60;

// A numbered popup menu: 0 is a separator. Returns the chosen number, 0
// when the menu was dismissed.
struct MenuItem {
    int number;
    QString caption;
    bool enabled;
    int checked = -1; // 0 or 1 for an entry that is on or off
};

int ShowPopupMenu(QWidget *owner, const QPoint &at, const QList<MenuItem> &items)
{
    QMenu menu(owner);
    menu.setObjectName(QStringLiteral("PopupMenu"));
    for (const MenuItem &item : items) {
        if (item.caption.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction *a = menu.addAction(item.caption);
        a->setData(item.number);
        a->setEnabled(item.enabled);
        if (item.checked >= 0) {
            a->setCheckable(true);
            a->setChecked(item.checked == 1);
        }
    }
    const QAction *chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

}

frmMain::frmMain(InstanceGuard *guard, const Commands &commands, QWidget *parent)
    : QWidget(parent)
    , m_guard(guard)
    , m_commands(commands)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_dictionaryFolders(SpellChecker::dictionaryFolders())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(GetMessageText(103));

    // Children from back to front.
    m_background = new ctlBackground(this);
    m_background->setObjectName(QStringLiteral("Background"));
    for (int i = 0; i < 2; ++i) {
        m_shadow[i] = new QFrame(this);
        m_shadow[i]->setObjectName(QStringLiteral("Shadow%1").arg(i));
        m_shadow[i]->setFrameShape(QFrame::NoFrame);
        m_shadow[i]->setEnabled(false);
        m_shadow[i]->setAutoFillBackground(true);
        QPalette pal = m_shadow[i]->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Shadow));
        m_shadow[i]->setPalette(pal);
    }
    m_editor = new ctlEdit(this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_foto = new ctlFoto(this);
    m_foto->setObjectName(QStringLiteral("Foto"));
    m_foto->resize(Twips::toPixelsX(MainWindowLayout::PhotoFrameSize), Twips::toPixelsY(MainWindowLayout::PhotoFrameSize));
    m_buttonBar = new ctlButtonBar(this);
    m_buttonBar->setObjectName(QStringLiteral("ButtonBar"));

    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setInterval(1000);
    m_endTimer = new QTimer(this);
    m_endTimer->setInterval(10);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &frmMain::autoSaveTick);
    connect(m_endTimer, &QTimer::timeout, this, [this] {
        m_endTimer->stop();
        close();
    });
    connect(m_buttonBar, &ctlButtonBar::ButtonClick, this, &frmMain::runCommand);
    connect(m_foto, &ctlFoto::Click, this, &frmMain::fotoClicked);
    connect(m_editor, &ctlEdit::textZoomChanged, this,
            [](int percent) { WriteSetting(QStringLiteral("EditorZoom"), QString::number(percent)); });
    if (m_guard)
        connect(m_guard, &InstanceGuard::activationRequested, this, &frmMain::ActivateMainWindow);

    resize(Twips::toPixelsX(DesignWidth), Twips::toPixelsY(DesignHeight));
    // The window sees every key before the focused control.
    qApp->installEventFilter(this);
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    // A dictionary still being read is waited for: the thread must not
    // outlive its object.
    if (m_spellThread) {
        m_spellThread->wait();
        delete m_spellThread;
    }
}

StartRoutine::Windows frmMain::startWindows(const Commands &commands)
{
    StartRoutine::Windows windows;
    windows.bookDialogs.createBook = [] {
        QString folder;
        return CreateBook(folder, nullptr) ? folder : QString();
    };
    windows.bookDialogs.selectBook = [openBackup = commands.openBackup] {
        QString folder;
        bool restored = false;
        if (!SelectBook(folder, nullptr, openBackup, &restored))
            return QString();
        if (restored)
            ++Global::BookCount;
        return folder;
    };
    windows.showWelcome = &frmWelcome::showWelcome;
    windows.mainWindow = [commands](InstanceGuard &guard) -> QWidget * {
        auto *main = new frmMain(&guard, commands);
        main->Load();
        return main;
    };
    windows.endWithoutDialogs = [](QWidget *main) {
        if (auto *m = qobject_cast<frmMain *>(main))
            m->endWithoutDialogs();
    };
    return windows;
}

void frmMain::Load()
{
    if (m_guard)
        m_guard->listen();
    SetWindowIcon(this, true);
    setMinimumSize(MinWidth, MinHeight);
    setWindowTitle(GetMessageText(103));
    const QString pos = ReadSetting(QStringLiteral("WindowPosMain"));
    RestoreWindowPos(this, pos);
    m_buttonBar->setGeometry(0, 0, Twips::toPixelsX(ButtonBarWidth), height());
    if (Global::BookCount < 2)
        m_buttonBar->ButtonVisible(CmdChangeBook, false);
    m_background->move(0, 0);
    m_spellOn = ReadSetting(QStringLiteral("SpellCheck")) != QStringLiteral("0");
    m_editor->setSpellCheckActive(m_spellOn);
    if (const int zoom = ReadNumber(ReadSetting(QStringLiteral("EditorZoom"))); zoom > 0) {
        // Taking the stored size is no change to store again.
        const QSignalBlocker quiet(m_editor);
        m_editor->setTextZoom(zoom);
    }
    // The template's background would be replaced by the book's before the
    // window is ever seen; LoadBook sets one or the other, so the picture is
    // read only once on the way to the first window.
    LoadBook(true);
    SetHourglass(false);
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Only once the window is up and its first events are handled.
    QTimer::singleShot(0, this, [this] {
        if (m_spellOn)
            startSpellLoad();
    });
}

void frmMain::setSpellCheckOn(bool on)
{
    m_spellOn = on;
    WriteSetting(QStringLiteral("SpellCheck"), on ? QStringLiteral("1") : QStringLiteral("0"));
    m_editor->setSpellCheckActive(on);
    if (on)
        startSpellLoad();
}

void frmMain::startSpellLoad()
{
    if (m_spellState != SpellState::NotLoaded)
        return;
    m_spellState = SpellState::Loading;
    const QString name = SpellChecker::dictionaryName(QLocale::system());
    const QStringList folders = m_dictionaryFolders;
    const QString wordsFile = PersonalWords::filePath();
    auto result = std::make_shared<std::shared_ptr<SpellChecker>>();
    m_spellThread = QThread::create([result, name, folders, wordsFile] {
        auto checker = std::make_shared<SpellChecker>();
        checker->setPersonalWords(PersonalWords::load(wordsFile));
        if (checker->loadFor(name, folders))
            *result = std::move(checker);
    });
    connect(m_spellThread, &QThread::finished, this, [this, result] { spellLoaded(std::move(*result)); });
    m_spellThread->start(QThread::LowPriority);
}

void frmMain::spellLoaded(std::shared_ptr<SpellChecker> checker)
{
    if (m_spellThread) {
        m_spellThread->wait();
        delete m_spellThread;
        m_spellThread = nullptr;
    }
    // Without a dictionary the check is simply off; the user's switch keeps
    // its value for the day one is installed.
    m_spellState = checker ? SpellState::Ready : SpellState::Missing;
    m_editor->setSpellChecker(std::move(checker));
    emit spellCheckLoaded();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_buttonBar->resize(m_buttonBar->width(), height());
    m_background->setGeometry(0, 0, width(), height());
    const MainWindowLayout::Placement p = MainWindowLayout::Place(Twips::fromPixelsX(width()), Twips::fromPixelsY(height()));
    // A negative size (a window made very small) skips the editor's steps.
    if (p.editorWidth > 0 && p.editorHeight > 0) {
        const QRect editor(Twips::toPixelsX(p.editorLeft), Twips::toPixelsY(p.editorTop),
                           Twips::toPixelsX(p.editorWidth), Twips::toPixelsY(p.editorHeight));
        m_editor->setGeometry(editor);
        m_shadow[0]->setGeometry(editor.translated(ShadowOffset, ShadowOffset));
    }
    m_foto->move(Twips::toPixelsX(p.photoLeft), Twips::toPixelsY(p.photoTop));
    m_shadow[1]->setGeometry(m_foto->geometry().translated(ShadowOffset, ShadowOffset));
}

void frmMain::LoadBook(bool restore)
{
    m_editor->Clear();
    m_foto->Clear();
    m_book = std::make_unique<cBook>();
    if (m_book->BookOpen(Global::BookPath) == 1) {
        m_editor->Enabled(true);
        m_bookIsOpen = true;
        setWindowTitle(m_book->Caption());
        startAutoSave();
        const int start = Global::StartContentIndex;
        const bool remembered = restore && Global::BookPath == Global::StartBookPath && start >= 1 && start <= m_book->ContentCount();
        m_currentIndex = remembered ? start : 1;
        ShowContent();
        m_background->BackgroundImage(Global::BookPath + QStringLiteral("background.bmp"));
    } else {
        m_editor->Enabled(false);
        m_bookIsOpen = false;
        m_currentIndex = 0;
        m_autoSaveTimer->stop();
        setWindowTitle(GetMessageText(103));
        m_background->BackgroundImage(Global::TemplatePath + QStringLiteral("background.bmp"));
        ShowMessage(MessageWithDetail(100, m_book->LastError()), {MessageIcon::Critical}, QString(), this);
    }
    UpdateButtons();
    UpdateStatus();
}

void frmMain::ShowContent()
{
    cContent *entry = nullptr;
    const cContent empty;
    if (!m_book || !m_book->GetContent(m_currentIndex, entry) || !entry)
        entry = nullptr;
    m_editor->Init(entry ? *entry : empty);
    m_editor->SetFocusEx();
    showPicture(entry ? entry->Image : QString());
    UpdateStatus();
}

bool frmMain::SaveAnswer(bool force)
{
    m_autoSaveTimer->stop();
    const bool saved = storeAnswer(force);
    if (!saved)
        ShowMessage(MessageWithDetail(105, m_book->LastError()), {MessageIcon::Critical}, QString(), this);
    if (!Global::Closing && m_bookIsOpen)
        startAutoSave();
    return saved;
}

bool frmMain::storeAnswer(bool force)
{
    // Without an open book there is nothing to store, and writing would put
    // an empty book over a file that merely could not be read.
    if (!m_bookIsOpen || !(m_editor->Changed() || force))
        return true;
    m_book->SetAnswer(m_currentIndex, m_editor->GetText());
    if (m_book->BookSave() != 1)
        return false;
    m_editor->SetUnchanged();
    return true;
}

void frmMain::startAutoSave()
{
    m_nextAutoSave = m_clock().addSecs(AutoSaveSeconds);
    m_autoSaveTimer->start();
}

void frmMain::autoSaveTick()
{
    // A tick that falls into a running command (its modal window) waits:
    // no save runs inside another command.
    if (!m_buttonBar->Enabled())
        return;
    if (m_bookIsOpen && m_clock() > m_nextAutoSave)
        SaveAnswer(false);
}

void frmMain::UpdateButtons()
{
    const bool open = m_bookIsOpen;
    m_buttonBar->ButtonEnabled(CmdNext, open && m_currentIndex <= m_book->ContentCount());
    m_buttonBar->ButtonEnabled(CmdPrevious, open && m_currentIndex > 1);
    for (int i = CmdList; i <= CmdOrder; ++i)
        m_buttonBar->ButtonEnabled(i, open);
    for (int i = CmdNewBook; i <= CmdClose; ++i)
        m_buttonBar->ButtonEnabled(i, true);
}

void frmMain::UpdateStatus()
{
    if (m_bookIsOpen)
        m_buttonBar->StatusBar(QStringLiteral("Frage %1 von %2").arg(m_currentIndex).arg(m_book->ContentCount()));
    else
        m_buttonBar->StatusBar(QString());
}

void frmMain::runCommand(int index)
{
    if (!m_buttonBar->Enabled())
        return;
    m_buttonBar->Enabled(false);
    switch (index) {
    case CmdNext: NextQuestion(); break;
    case CmdPrevious: PreviousQuestion(); break;
    case CmdList: ShowQuestionList(); break;
    case CmdPhoto: EditPhoto(); break;
    case CmdCover: EditCover(); break;
    case CmdPreview: ShowPreview(); break;
    case CmdOrder: OrderBook(); break;
    case CmdNewBook: NewBook(); break;
    case CmdChangeBook: ChangeBook(); break;
    case CmdHelp: Help(); break;
    case CmdClose: Close(); break;
    case CmdInsertQuestion: InsertOwnQuestion(); break;
    case CmdChangeQuestion: ChangeQuestion(); break;
    case CmdRemoveQuestion: RemoveQuestion(); break;
    case CmdNewChapter: NewChapter(); break;
    case CmdSearch: Search(); break;
    default: break;
    }
    UpdateButtons();
    m_buttonBar->Enabled(true);
}

void frmMain::NextQuestion()
{
    if (!m_bookIsOpen)
        return;
    if (m_currentIndex < m_book->ContentCount()) {
        SaveAnswer(false);
        ++m_currentIndex;
        ShowContent();
    } else if (m_currentIndex == m_book->ContentCount()) {
        ShowMessage(GetMessageText(130), {MessageIcon::Information}, QString(), this);
    }
}

void frmMain::PreviousQuestion()
{
    if (!m_bookIsOpen || m_currentIndex <= 1)
        return;
    SaveAnswer(false);
    --m_currentIndex;
    ShowContent();
}

void frmMain::ShowQuestionList()
{
    if (!m_bookIsOpen)
        return;
    SaveAnswer(false);
    frmList list(this);
    PlaceWindow(&list, QStringLiteral("WindowPosList"), this);
    list.EnableEditing(*m_book, [this] { return saveBook(); });
    list.Init(*m_book, m_currentIndex);
    list.exec();
    KeepWindowPlace(&list, QStringLiteral("WindowPosList"));
    const int chosen = list.ResultIndex();
    if (chosen > 0 && chosen <= m_book->ContentCount()) {
        m_currentIndex = chosen;
        ShowContent();
    } else if (list.BookChanged()) {
        // Questions came or went before this one, or its wording changed.
        m_currentIndex = qBound(1, list.CurrentContentIndex(), m_book->ContentCount());
        ShowContent();
    }
}

bool frmMain::saveBook()
{
    if (m_book->BookSave() == 1)
        return true;
    ShowMessage(MessageWithDetail(105, m_book->LastError()), {MessageIcon::Critical}, QString(), this);
    return false;
}

void frmMain::InsertOwnQuestion()
{
    changeQuestions(&QuestionCommands::InsertQuestion, ShowAfterChange::Selected);
}

void frmMain::ChangeQuestion()
{
    changeQuestions(&QuestionCommands::ChangeQuestion, ShowAfterChange::Same);
}

void frmMain::RemoveQuestion()
{
    changeQuestions(&QuestionCommands::RemoveQuestion, ShowAfterChange::Same);
}

void frmMain::NewChapter()
{
    changeQuestions(&QuestionCommands::NewChapter, ShowAfterChange::Selected);
}

void frmMain::changeQuestions(const QuestionCommand &command, ShowAfterChange show)
{
    if (!m_bookIsOpen)
        return;
    // The answer on screen is stored first: a question that has just been
    // answered is no longer empty and cannot be removed.
    SaveAnswer(false);
    const QuestionCommands::Change change = command(this, *m_book, m_currentIndex, [this] { return saveBook(); });
    if (!change.changed)
        return;
    // A new question or chapter is the one to answer next; otherwise the
    // question on screen stays, under its new number.
    m_currentIndex = show == ShowAfterChange::Selected ? change.select : change.adjust(m_currentIndex);
    ShowContent();
}

void frmMain::Search()
{
    if (!m_bookIsOpen)
        return;
    // The answer on screen is stored first, so that it is searched as well
    // and nothing is left unsaved when the search moves to another question.
    SaveAnswer(false);
    frmSearch window(this);
    PlaceWindow(&window, QStringLiteral("WindowPosSearch"), this);
    window.Init(*m_book, m_lastSearch, m_lastHit);
    window.exec();
    KeepWindowPlace(&window, QStringLiteral("WindowPosSearch"));
    if (window.Phrase() != m_lastSearch)
        m_lastHit = SearchHit();
    m_lastSearch = window.Phrase();
    const SearchHit hit = window.Result();
    if (!window.HasResult() || hit.index < 1 || hit.index > m_book->ContentCount())
        return;
    m_lastHit = hit;
    m_currentIndex = hit.index;
    ShowContent();
    cContent *entry = nullptr;
    if (hit.field != SearchHit::Answer || !m_book->GetContent(hit.index, entry))
        return;
    // The editor reads a stored CR LF as one line break.
    const QStringView answer(entry->Answer);
    const int before = int(answer.left(hit.start).count(u"\r\n"));
    const int inside = int(answer.mid(hit.start, hit.length).count(u"\r\n"));
    m_editor->SelectAnswer(hit.start - before, hit.length - inside);
}

void frmMain::ShowQuestion(int index)
{
    if (!m_bookIsOpen || index < 1 || index > m_book->ContentCount())
        return;
    SaveAnswer(false);
    m_currentIndex = index;
    ShowContent();
}

QString frmMain::contentImage(int index) const
{
    cContent *entry = nullptr;
    return m_book && m_book->GetContent(index, entry) && entry ? entry->Image : QString();
}

void frmMain::showPicture(const QString &name)
{
    QString path;
    if (BookFilePath(Global::BookPath, name, path))
        m_foto->ShowPicture(path);
    else
        m_foto->Clear();
}

void frmMain::EditPhoto()
{
    if (!m_bookIsOpen)
        return;
    // A name that points outside the book folder counts as no photo: it is
    // neither offered for removal nor deleted when replaced.
    const QString oldImage = contentImage(m_currentIndex);
    if (IsBareFileName(oldImage)) {
        const int item = ShowPopupMenu(this, QCursor::pos(), {{1, QStringLiteral("Foto hinzufügen"), true}, {2, QStringLiteral("Foto entfernen"), true}});
        if (item == 2) {
            m_book->SetImage(m_currentIndex, QString());
            m_foto->Clear();
            // The files go only once the book no longer names them on disk,
            // and only as far as the earlier versions.
            if (SaveAnswer(true))
                retirePhoto(oldImage);
            return;
        }
        if (item != 1)
            return;
        if (ShowMessage(GetMessageText(133), {MessageIcon::Exclamation, MessageButtons::YesNo}, QString(), this) != MessageAnswer::Yes)
            return;
    }
    QString newImage;
    if (!m_commands.selectImage || !m_commands.selectImage(this, newImage) || newImage.isEmpty())
        return;
    m_book->SetImage(m_currentIndex, newImage);
    showPicture(newImage);
    if (SaveAnswer(true) && PhotoStore::replacedPhotoGoes(oldImage, newImage))
        retirePhoto(oldImage);
}

void frmMain::retirePhoto(const QString &name)
{
    // A photo that could not be moved stays in the book folder: nothing is
    // lost, so the user is not troubled with it.
    QString error;
    if (!PhotoStore::retirePhoto(Global::BookPath, name, error))
        qWarning("Kvendo: a replaced photo stays in the book folder: %s", qPrintable(error));
}

void frmMain::fotoClicked()
{
    if (m_bookIsOpen)
        runCommand(CmdPhoto);
}

void frmMain::EditCover()
{
    if (!m_bookIsOpen || !m_commands.editCover)
        return;
    const QString oldImage = m_book->CoverImage();
    if (m_commands.editCover(this, *m_book) != 1)
        return;
    // The replaced photo goes only once the book on disk no longer names it.
    if (SaveAnswer(true) && PhotoStore::replacedPhotoGoes(oldImage, m_book->CoverImage()))
        retirePhoto(oldImage);
}

void frmMain::ShowPreview()
{
    if (!m_bookIsOpen)
        return;
    if (m_commands.showPreview)
        m_commands.showPreview(*this);
    else
        SaveAnswer(false);
    UpdateStatus();
    SetHourglass(false);
}

void frmMain::OrderBook()
{
    if (!m_bookIsOpen)
        return;
    if (m_commands.orderBook)
        m_commands.orderBook(*this);
    else
        SaveAnswer(false);
    UpdateStatus();
    SetHourglass(false);
}

void frmMain::NewBook()
{
    QString folder;
    if (!CreateBook(folder, this))
        return;
    const bool saved = SaveAnswer(false);
    ++Global::BookCount;
    m_buttonBar->ButtonVisible(CmdChangeBook, Global::BookCount > 1);
    // An answer that could not be written stays with its book on screen
    // rather than being dropped with it; the new book waits in the list.
    if (!saved)
        return;
    Global::BookPath = folder;
    LoadBook(false);
}

void frmMain::ChangeBook()
{
    QString folder;
    bool restored = false;
    if (!SelectBook(folder, this, m_commands.openBackup, &restored))
        return;
    if (restored) {
        ++Global::BookCount;
        m_buttonBar->ButtonVisible(CmdChangeBook, Global::BookCount > 1);
    }
    if (!SaveAnswer(false))
        return;
    Global::BookPath = folder;
    LoadBook(false);
}

void frmMain::OpenBackup()
{
    QString folder;
    if (!m_commands.openBackup || !m_commands.openBackup(this, folder))
        return;
    // As with a new book: the restored one waits in the list when the
    // answer on screen could not be written.
    const bool saved = SaveAnswer(false);
    ++Global::BookCount;
    m_buttonBar->ButtonVisible(CmdChangeBook, Global::BookCount > 1);
    if (!saved)
        return;
    Global::BookPath = folder;
    LoadBook(false);
}

void frmMain::runMenuCommand(const std::function<void()> &command)
{
    if (!m_buttonBar->Enabled())
        return;
    m_buttonBar->Enabled(false);
    command();
    UpdateButtons();
    UpdateStatus();
    SetHourglass(false);
    m_buttonBar->Enabled(true);
}

void frmMain::Help()
{
    if (m_commands.showHelp)
        m_commands.showHelp(this);
}

void frmMain::Close()
{
    m_endTimer->start();
}

void frmMain::ShowCommandMenu()
{
    struct Entry {
        int number;
        const char16_t *caption;
        int command; // -1: separator; from MenuSavePdf on: a command without a button
    };
    enum MenuOnly { MenuSavePdf = 100, MenuBackup, MenuOpenBackup, MenuEarlierVersion };
    static constexpr Entry entries[] = {
        {1, u"&Nächste Frage\tF3", CmdNext}, {2, u"&Vorherige Frage\tF2", CmdPrevious}, {3, u"&Alle Fragen", CmdList},
        {25, u"&Suchen…\tStrg+F", CmdSearch}, {20, nullptr, -1}, {21, u"E&igene Frage einfügen…", CmdInsertQuestion},
        {22, u"Fra&ge ändern…", CmdChangeQuestion}, {23, u"Frage en&tfernen", CmdRemoveQuestion}, {24, u"Neues &Kapitel…", CmdNewChapter},
        {4, nullptr, -1}, {5, u"&Foto hinzufügen", CmdPhoto}, {6, u"&Cover bearbeiten", CmdCover},
        {7, nullptr, -1}, {8, u"&Druckvorschau", CmdPreview}, {9, u"&Buch drucken", CmdOrder},
        {40, u"Als &PDF speichern…", MenuSavePdf},
        {10, nullptr, -1}, {11, u"Ne&ues Buch", CmdNewBook}, {12, u"Buch &wechseln", CmdChangeBook},
        {41, nullptr, -1}, {42, u"Buch &sichern…", MenuBackup}, {43, u"Sicherung ö&ffnen…", MenuOpenBackup},
        {44, u"F&rühere Fassung…", MenuEarlierVersion},
        {30, nullptr, -1}, {31, u"Rechtschreibung prüfen", MenuSpellCheck}, {32, u"Schrift &größer\tStrg++", MenuZoomIn},
        {33, u"Schrift &kleiner\tStrg+-", MenuZoomOut}, {34, u"Normale Schriftgröße\tStrg+0", MenuZoomReset},
        {13, nullptr, -1}, {14, u"&Hilfe\tF1", CmdHelp}, {15, nullptr, -1}, {16, u"B&eenden", CmdClose},
    };
    const auto enabled = [this](int command) {
        switch (command) {
        case MenuSavePdf: return m_bookIsOpen && bool(m_commands.savePdf);
        case MenuBackup: return m_bookIsOpen && bool(m_commands.backupBook);
        case MenuOpenBackup: return bool(m_commands.openBackup);
        // Also for a book whose file cannot be read: an earlier version may
        // be what brings it back.
        case MenuEarlierVersion: return !Global::BookPath.isEmpty() && bool(m_commands.earlierVersion);
        default: return commandEnabled(command);
        }
    };
    // A command without a button that the program did not wire is left out,
    // and with it a separator that would then stand alone.
    const auto wired = [this](int command) {
        switch (command) {
        case MenuSavePdf: return bool(m_commands.savePdf);
        case MenuBackup: return bool(m_commands.backupBook);
        case MenuOpenBackup: return bool(m_commands.openBackup);
        case MenuEarlierVersion: return bool(m_commands.earlierVersion);
        default: return true;
        }
    };
    QList<MenuItem> items;
    const int zoom = m_editor->textZoom();
    for (const Entry &e : entries) {
        const QString caption = e.caption ? QString::fromUtf16(e.caption) : QString();
        switch (e.command) {
        case -1:
            if (!items.isEmpty() && !items.last().caption.isEmpty())
                items.append({e.number, QString(), false});
            break;
        // Without a dictionary there is nothing to switch on.
        case MenuSpellCheck:
            items.append({e.number, caption, m_spellState != SpellState::Missing,
                          m_spellOn && m_spellState != SpellState::Missing ? 1 : 0});
            break;
        case MenuZoomIn: items.append({e.number, caption, zoom < ctlEdit::MaxZoom}); break;
        case MenuZoomOut: items.append({e.number, caption, zoom > ctlEdit::MinZoom}); break;
        case MenuZoomReset: items.append({e.number, caption, zoom != 100}); break;
        default:
            if (wired(e.command))
                items.append({e.number, caption, enabled(e.command)});
            break;
        }
    }
    const int chosen = ShowPopupMenu(this, m_buttonBar->mapToGlobal(QPoint(0, 0)), items);
    for (const Entry &e : entries) {
        if (e.number != chosen || e.command < 0)
            continue;
        switch (e.command) {
        case MenuSavePdf: runMenuCommand([this] { m_commands.savePdf(*this); }); break;
        case MenuBackup: runMenuCommand([this] { m_commands.backupBook(*this); }); break;
        case MenuOpenBackup: runMenuCommand([this] { OpenBackup(); }); break;
        case MenuEarlierVersion: runMenuCommand([this] { m_commands.earlierVersion(*this); }); break;
        case MenuSpellCheck:
        case MenuZoomIn:
        case MenuZoomOut:
        case MenuZoomReset: runMenuAction(e.command); break;
        default: runCommand(e.command); break;
        }
    }
}

bool frmMain::commandEnabled(int command) const
{
    if (command >= CmdNext && command <= CmdClose)
        return m_buttonBar->ButtonEnabled(command);
    return m_bookIsOpen;
}

void frmMain::runMenuAction(int action)
{
    switch (action) {
    case MenuSpellCheck: setSpellCheckOn(!m_spellOn); break;
    case MenuZoomIn: m_editor->zoomBy(1); break;
    case MenuZoomOut: m_editor->zoomBy(-1); break;
    case MenuZoomReset: m_editor->setTextZoom(100); break;
    default: break;
    }
}

bool frmMain::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_buttonBar->Enabled())
        return false;
    switch (key) {
    case Qt::Key_F:
        if ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && commandEnabled(CmdSearch)) {
            runCommand(CmdSearch);
            return true;
        }
        break;
    case Qt::Key_Menu:
        ShowCommandMenu();
        // The command menu takes the place of the control's own context menu.
        return true;
    case Qt::Key_F3:
        if (m_buttonBar->ButtonEnabled(CmdNext))
            runCommand(CmdNext);
        break;
    case Qt::Key_F2:
        if (m_buttonBar->ButtonEnabled(CmdPrevious))
            runCommand(CmdPrevious);
        break;
    case Qt::Key_F1:
        if (m_buttonBar->ButtonEnabled(CmdHelp))
            runCommand(CmdHelp);
        break;
    default:
        break;
    }
    return false;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (m_unloaded || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && w->window() == this) {
        // A key travels from the focused widget up to its parents; it is
        // looked at once, where it starts.
        QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (w == first)
            return handleKey(static_cast<QKeyEvent *>(event)->key(), static_cast<QKeyEvent *>(event)->modifiers());
    } else if (event->type() == QEvent::FocusIn && (w == m_background || w == m_buttonBar || m_buttonBar->isAncestorOf(w))) {
        // Typing always goes into the answer.
        QTimer::singleShot(0, m_editor, [this] { m_editor->SetFocusEx(); });
    }
    return false;
}

void frmMain::ActivateMainWindow()
{
    if (Global::Closing)
        return;
    // A window minimised from maximised comes back maximised, as the
    // desktop's own task bar brings it back.
    if (isMinimized())
        setWindowState(m_maximizedBeforeMinimize ? Qt::WindowMaximized : Qt::WindowNoState);
    ForceForeground(this);
}

void frmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        m_maximizedBeforeMinimize = ((windowState() | change->oldState()) & Qt::WindowMaximized) != 0;
    }
    QWidget::changeEvent(event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // A running command (and its modal window) keeps the window open.
    if (m_unloaded || !m_buttonBar->Enabled() || !Unload()) {
        if (!m_unloaded)
            event->ignore();
        return;
    }
    event->accept();
}

bool frmMain::Unload()
{
    Global::Closing = true;
    m_endTimer->stop();
    m_autoSaveTimer->stop();
    if (!SaveAnswer(false)) {
        // The answer exists nowhere else: closing now would lose it.
        const QString question = QStringLiteral("Ihre letzte Antwort konnte nicht gespeichert werden. Wenn Sie das Programm jetzt beenden, geht sie verloren.\r\n\r\nTrotzdem beenden?");
        if (ShowMessage(question, {MessageIcon::Question, MessageButtons::YesNo, true}, QString(), this) != MessageAnswer::Yes) {
            Global::Closing = false;
            startAutoSave();
            return false;
        }
    }
    rememberAndRelease();
    return true;
}

void frmMain::endWithoutDialogs()
{
    if (m_unloaded)
        return;
    Global::Closing = true;
    m_endTimer->stop();
    m_autoSaveTimer->stop();
    // Nobody may be there to read a message: a failed save goes to the log,
    // and the settings are still written.
    if (!storeAnswer(false))
        qWarning("Kvendo: the answer could not be saved at the end: %s", qPrintable(m_book->LastError()));
    rememberAndRelease();
}

void frmMain::rememberAndRelease()
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        WriteSetting(QStringLiteral("WindowPosMain"), GetWindowPos(this));
    WriteSetting(QStringLiteral("LastImagePath"), Global::LastImagePath);
    if (m_bookIsOpen) {
        WriteSetting(QStringLiteral("LastBookPath"), Dos::StripBackslash(Global::BookPath));
        WriteSetting(QStringLiteral("ContentIndex"), QString::number(m_currentIndex));
    } else {
        WriteSetting(QStringLiteral("LastBookPath"), QString());
        WriteSetting(QStringLiteral("ContentIndex"), QString());
    }
    if (m_guard) {
        m_guard->stopListening();
        m_guard->release();
    }
    m_unloaded = true;
}
