// The framework's own texts (Japanese, like the rest of the interface): message boxes and
// their buttons, file dialogs and file errors, data-exchange reports, print preview. %1 and %2
// stand for the arguments of FormatFrameworkString.
#pragma once

#include <string>

enum FrameworkString {
  kIdsFailedToOpenDoc,
  kIdsFailedToSaveDoc,
  kIdsAskToSave,
  kIdsOpenFileTitle,
  kIdsSaveFileTitle,
  kIdsAllFilter,
  kIdsUntitled,
  kIdsParseReal,
  kIdsParseRealRange,
  kIdsPreviewClose,
  kIdsPreviewPrint,
  kIdsPreviewNext,
  kIdsPreviewPrev,
  kIdsPreviewZoomIn,
  kIdsPreviewZoomOut,
  kIdsPreviewTwoPages,
  kIdsPreviewOnePage,
  kIdsPreviewPage,
  kIdsPreviewPages,
  kIdsToolBarTitle,
  kIdsFailedToStartPrint,
  kIdsIsFolder,
  kIdsNotAFile,
  kIdsButtonOk,
  kIdsButtonCancel,
  kIdsButtonYes,
  kIdsButtonNo,
  // The platform's system menu of a document window.
  kIdsSysRestore,
  kIdsSysMove,
  kIdsSysSize,
  kIdsSysMinimize,
  kIdsSysMaximize,
  kIdsSysClose,
  kIdsSysNextWindow,
  // The end of a window list of more than nine, and the chooser behind it.
  kIdsSysMoreWindows,
  kIdsSysSelectWindow,
  kIdsSysCancel,
};

// The text with %1 and %2 replaced by the arguments.
std::string FormatFrameworkString(FrameworkString id, const std::string& arg1 = {},
                                  const std::string& arg2 = {});
