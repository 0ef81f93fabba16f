#pragma once
/// The look of the services every scene holds: the localiser, the generic dialog, the loading
/// overlay and the one-line text prompt. Call inside a scene builder.
///
/// Drawing order, lowest first: the overlay, the prompt, the dialog. The dialog therefore draws and
/// takes taps above the overlay, since many flows hold the overlay while they wait for a dialog.
namespace zb {

inline constexpr int kLoadingOverlaySortOrder = 900;
inline constexpr int kTextPromptSortOrder = 950;
inline constexpr int kDialogSortOrder = 1000;

/// The dialog: a panel with a ribbon title, the message and either one mint button (id 0, labelled
/// with the first button text) or a tomato button (id 0, first text) beside a mint one (id 1, second
/// text). Its object is "GenericDialog"; the buttons are "DialogButton", "DialogButtonCancel" and
/// "DialogButtonConfirm".
void BuildGenericDialog();
/// The overlay "LoadingUI": a dimmed screen, a turning ring of dots and the optional text line.
void BuildLoadingOverlay();
/// The prompt "EditText": a panel with the title, an input field and Cancel and OK buttons
/// ("PromptCancel", "PromptOk").
void BuildTextPrompt();
/// The localiser with the shipped table, and the three screens above.
void BuildServiceScreens();

} // namespace zb
