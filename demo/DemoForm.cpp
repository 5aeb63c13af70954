#include "DemoForm.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "parvox/LanguageManager.h"
#include "parvox/ResourceService.h"
#include "parvox/qt/IconFile.h"
#include "parvox/qt/IconResources.h"

namespace parvox {

namespace {

// The face, size and colour that stand in for the classic dialog font on this host: an
// 8-point sans-serif face from fonts-dejavu-core, 11 pixels high at 96 pixels per inch.
constexpr char16_t kFontName[] = u"DejaVu Sans";
constexpr int kFontSize = 8;

// Every image of an icon resource in one Qt icon, so the window manager can pick the size it
// shows (the 16 and 32 pixel images of MAINICON); a null icon when there is none. Raises
// Exception, as LoadIconResource() does, when the resource is not a usable icon.
QIcon AllImagesOf(StringView name) {
    std::span<const std::byte> bytes = HostResources().FindIcon(name);
    QIcon icon;
    if (bytes.empty()) return icon;
    for (const QImage& image : DecodeIconImages(bytes)) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// Places a control of the layout: name, parent and bounds.
template <class C>
C* Place(C* control, const char16_t* name, TWinControl* parent, int left, int top, int width,
         int height) {
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

}  // namespace

// The controls are fields, not published properties: the translation walk reaches them as the
// form's owned components, in the order the layout creates them.
PARVOX_CLASS_INFO(TfrmMain, TForm)

TfrmMain::TfrmMain(TComponent* owner) : TForm(owner) {
    SetName(u"frmMain");
    SetCaption(u"Parvox Demo");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetPosition(poScreenCenter);
    SetClientWidth(297);
    SetClientHeight(313);
    SetColor(clBtnFace);
    // The font goes on before the controls, so each label measures its text in it.
    Font()->SetName(kFontName);
    Font()->SetSize(kFontSize);
    Font()->SetColor(clWindowText);
    Font()->SetStyle(0);
    LoadIconResource(*Icon(), u"MAINICON");
    if (QWidget* window = Widget()) {
        // TIcon keeps one image; the window gets both images of the resource.
        const QIcon icon = AllImagesOf(u"MAINICON");
        if (!icon.isNull()) window->setWindowIcon(icon);
    }

    // Created in this order, which is also their order among the form's components.
    grpMain = Place(new TGroupBox(this), u"grpMain", this, 4, 8, 289, 265);
    grpMain->SetTabOrder(0);
    grpMain->SetCaption(u" General ");

    lblEdit = Place(new TLabel(this), u"lblEdit", grpMain, 8, 120, 76, 13);
    lblEdit->SetCaption(u"Enter some text:");
    lblZaveriza = Place(new TLabel(this), u"lblZaveriza", grpMain, 8, 72, 88, 13);
    lblZaveriza->SetCaption(u"Make your choice:");
    lblLanguages = Place(new TLabel(this), u"lblLanguages", grpMain, 8, 24, 103, 13);
    lblLanguages->SetCaption(u"Select your language:");
    lblMemo = Place(new TLabel(this), u"lblMemo", grpMain, 8, 168, 76, 13);
    lblMemo->SetCaption(u"Enter some text:");

    txtEdit = Place(new TEdit(this), u"txtEdit", grpMain, 8, 136, 273, 21);
    txtEdit->SetTabOrder(0);

    lstZaveriza = Place(new TComboBox(this), u"lstZaveriza", grpMain, 8, 88, 273, 21);
    lstZaveriza->SetStyle(csDropDownList);
    lstZaveriza->SetTabOrder(1);
    lstZaveriza->Items()->Add(u"The first choice");
    lstZaveriza->Items()->Add(u"The second choice");
    lstZaveriza->Items()->Add(u"The third choice");

    lstLanguages = Place(new TComboBoxEx(this), u"lstLanguages", grpMain, 8, 40, 273, 22);
    lstLanguages->SetStyle(csExDropDownList);
    lstLanguages->SetTabOrder(2);
    lstLanguages->OnChange = [this](TObject* sender) { lstLanguagesChange(sender); };

    txtMemo = Place(new TMemo(this), u"txtMemo", grpMain, 8, 184, 273, 73);
    txtMemo->SetTabOrder(3);
    txtMemo->Lines()->SetText(u"-");

    btnExit = Place(new TBitBtn(this), u"btnExit", this, 4, 284, 105, 25);
    btnExit->SetTabOrder(1);
    btnExit->SetCaption(u"Exit");
    btnExit->SetDoubleBuffered(true);
    btnExit->OnClick = [this](TObject* sender) { btnExitClick(sender); };

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(TObject*) {
    // AfterTranslate draws the flags from this list, so it must exist before the first pass.
    LanguageIcons = std::make_unique<TLanguageIcons>();
    TranslateForm();
}

void TfrmMain::FormDestroy(TObject*) {
    LanguageIcons.reset();
}

void TfrmMain::lstLanguagesChange(TObject*) {
    const int index = lstLanguages->ItemIndex();
    if (index < 0) return;
    // Written directly: the picked catalogue language becomes current whether or not
    // SetLanguage would choose it.
    LanguageManager->SetCurrentLanguage(
        static_cast<TLanguage*>(lstLanguages->ItemsEx()->Items(index)->Data()));
    TranslateForm();
}

void TfrmMain::btnExitClick(TObject*) {
    Close();
}

void TfrmMain::TranslateForm() {
    LanguageManager->Translate(
        this, [this] { BeforeTranslate(); }, [this] { AfterTranslate(); });
}

void TfrmMain::BeforeTranslate() {}

void TfrmMain::AfterTranslate() {
    // The picker is filled after the pass, so its captions stay the catalogue's English
    // names; the next pass walks them, but they have no entries. Setting ItemIndex from code
    // fires no change event, so this cannot start a pass inside the pass.
    lstLanguages->Clear();
    lstLanguages->SetImages(LanguageIcons->List());
    const TLanguage* current = LanguageManager->CurrentLanguage();
    for (int i = 0; i < LanguageList->Count(); ++i) {
        TLanguage* language = LanguageList->Items(i);
        if (!language->Available()) continue;
        TComboExItem* item = lstLanguages->ItemsEx()->Add();
        item->SetCaption(language->Name());
        item->SetData(language);
        item->SetImageIndex(LanguageIcons->GetIconIndex(language->ID()));
        if (current != nullptr && current->ID() == language->ID()) {
            lstLanguages->SetItemIndex(item->Index());
        }
    }
    txtMemo->SetText(TranslateString(LoadResString(u"SIncludeTest")));
}

}  // namespace parvox
