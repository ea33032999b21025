#pragma once
// The program's windows, created on first use (as hiding a window that does
// not exist yet creates it), and the showing and hiding of child windows.
class QWidget;
class MDIForm1;
class Form1;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;
class Form7;
class Form70;
class Form71;
class Form72;
class Form80;

MDIForm1& mdiForm1();
Form1& form1();
Form2& form2();
Form3& form3();
Form4& form4();
Form5& form5();
Form6& form6();
Form7& form7();
Form70& form70();
Form71& form71();
Form72& form72();
Form80& form80();

bool MDIForm1Exists();

// A child window of the frame in front, maximised; a free window shown.
void ShowWindowMaximised(QWidget& window);
void ShowWindow(QWidget& window);
void HideWindow(QWidget& window);
bool IsWindowShown(const QWidget& window);

// Unloads every window except the frame, in the order they were loaded
// (each window's own unload runs), then the frame.
void UnloadAllWindows();
// Deletes every window without its unload handling (tests, end of run).
void DestroyAllWindows();
