#include "config/model_pages.h"

#include "wizard/modem_model.h"

namespace orvant {

// After a detection found another model, the self-dial page sends the wizard toward the
// RS485/RS422 page and the other model pages toward the self-dial page; refused pages are
// skipped forward, so the wizard lands on the detected model's page.
CModem2Page::CModem2Page(CModemWizardSheet& sheet)
    : ModelPage(sheet, PageId::SelfDial, SelfDialing, PageId::Rs485) {}

CModem3Page::CModem3Page(CModemWizardSheet& sheet)
    : ModelPage(sheet, PageId::Rs485, Rs485Port, PageId::SelfDial) {}

CModem4Page::CModem4Page(CModemWizardSheet& sheet)
    : ModelPage(sheet, PageId::LeasedLine, LeasedLine, PageId::SelfDial) {}

CModem5Page::CModem5Page(CModemWizardSheet& sheet)
    : ModelPage(sheet, PageId::Advanced, Advanced56K, PageId::SelfDial) {}

}  // namespace orvant
