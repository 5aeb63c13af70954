// --check: drives the window through its Language menu as a user would, en → de → fr → en,
// and compares every text it shows with the texts expected in each language.
#pragma once

class QMainWindow;

// RunTextCheck(): switches `rounds` times through the three languages after typing a name,
// picking a combo box entry and adding a document, and checks after every switch. Returns 0
// when every text was right every time, else 1, with each wrong text on stderr.
int RunTextCheck(QMainWindow& window, int rounds);
