#include "bx_module_entry.h"

#include "bx_assert.h"
#include "bx_editor_reactor.h"
#include "bx_selection_set.h"

#include "kds.h"
#include "kved.h"
#include "kvmbctype.h"
#include "kvrx.h"
#include "xmf.h"

#include <clocale>

namespace {

const char* const kCatalog = "brix.xmx";
const char* const kService = "BrixServices";

// 3 after a failed initialisation: the module ignores every message.
int gModuleState = 0;
int gFirstDrawing = 1;
// Whether the first drawing registered the keyword callback, the entity types and the fence
// mode (and so unload takes them out again).
bool gDrawingSetUp = false;
Bx_EditorReactor* gReactor = nullptr;
// Whether this module registered the service (and so takes it out again).
bool gServiceRegistered = false;

KvEditor* hostEditor() {
    KvRxObject* found = kvrxSysRegistry()->at("KvEditor");
    return found && found->isKindOf(KvEditor::desc()) ? static_cast<KvEditor*>(found) : nullptr;
}

} // namespace

extern "C" int kvrxEntryPoint(int message, void*) {
    if (gModuleState == 3)
        return 0;
    switch (message) {
    case kvrxInitAppMsg:
        gModuleState = bxOnInitApp();
        break;
    case kvrxUnloadAppMsg:
        bxOnUnloadApp();
        break;
    case kvrxLoadDwgMsg:
        bxOnFirstDrawing();
        break;
    default:
        break;
    }
    return 0;
}

int bxOnInitApp() {
    char path[KDS_MAX_PATH] = "";
    if (kds_findfile(kCatalog, path) != KV_NORM) {
        kds_printf("Unable to find BRIX message file 'brix.xmx'. Load aborted.\n");
        kds_alert("Cannot find the message file \"brix.xmx\" in the KORV paths. You must quit "
                  "and place this file in the KORV path before proceeding.");
        return 3;
    }
    xmf_open(path, xmf_default_error_handler);

    const char* all = std::setlocale(LC_ALL, "");
    if (!all) {
        BX_ASSERT(all);
        std::setlocale(LC_ALL, "C");
    }
    const char* numeric = std::setlocale(LC_NUMERIC, "ENU");
    if (!numeric) {
        BX_ASSERT(numeric);
        // Numbers are read and written the English way whatever the environment says.
        std::setlocale(LC_NUMERIC, "C");
    }
    const int codePage = _setmbcp(_MB_CP_LOCALE);
    BX_ASSERT(codePage == 0);

    if (kvrxRegisterService(kService))
        gServiceRegistered = true;

    if (!gReactor) {
        KvEditor* editor = hostEditor();
        BX_ASSERT(editor);
        if (editor) {
            gReactor = new Bx_EditorReactor;
            editor->addReactor(gReactor);
        }
    }
    return 0;
}

void bxOnUnloadApp() {
    if (gServiceRegistered) {
        KvRxObject* found = kvrxSysRegistry()->at(KVRX_SERVICE_DICTIONARY);
        if (found && found->isKindOf(KvRxDictionary::desc()))
            delete static_cast<KvRxDictionary*>(found)->remove(kService);
        gServiceRegistered = false;
    }
    xmf_close();
    Bx_SelectionSet::clearEntityTypes();
    if (gDrawingSetUp) {
        bxFreeBuiltInFilterLists();
        kdsi_kcabtes(nullptr);
        kdsi_fencemode(0);
        gDrawingSetUp = false;
    }
    if (gReactor) {
        if (KvEditor* editor = hostEditor())
            editor->removeReactor(gReactor);
        delete gReactor;
        gReactor = nullptr;
    }
    // Loaded again, the module starts as the host first loaded it.
    gFirstDrawing = 1;
}

void bxOnFirstDrawing() {
    if (!gFirstDrawing)
        return;
    gFirstDrawing = 0;
    kdsi_kcabtes(&Bx_SelectionSet::additionalKeyWordCB);
    bxRegisterBuiltInEntityTypes(&Bx_Selection::make);
    kdsi_fencemode(1);
    gDrawingSetUp = true;
}

int bxModuleState() {
    return gModuleState;
}

Bx_EditorReactor* bxEditorReactor() {
    return gReactor;
}

void bxModuleResetForTest() {
    gModuleState = 0;
    gFirstDrawing = 1;
}
