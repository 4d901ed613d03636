#include "wizard/page_help.h"

#include "app/help_topics.h"

namespace orvant {

std::string PageGuideAnchor(PageId page) {
  // The headings of the guide's page sections; their anchors are what the guide's own links use.
  switch (page) {
    case PageId::Open:
      return HeadingAnchor("The welcome page");
    case PageId::Com:
      return HeadingAnchor("The Communications Parameters page");
    case PageId::SelfDial:
      return HeadingAnchor("The Self-Dial Parameters page (ORVANT-2)");
    case PageId::Rs485:
      return HeadingAnchor("The RS485/RS422 page (ORVANT-3)");
    case PageId::LeasedLine:
      return HeadingAnchor("The Leased Line Configuration page (ORVANT-4)");
    case PageId::Advanced:
      return HeadingAnchor("The Advanced Feature Parameters page (ORVANT-5)");
    case PageId::GeneralModem:
      return HeadingAnchor("The Modem Parameters page");
    case PageId::Write:
      return HeadingAnchor("The Save/Write page");
  }
  return {};
}

}  // namespace orvant
