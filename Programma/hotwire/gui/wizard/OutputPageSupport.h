#pragma once

class CProgetto;
class QComboBox;
class QWidget;

// What the last pages of the cutting wizards share: the list of controller
// programs and its remembered choice, and the project's G-code strategy and
// advanced path settings edited in memory (dialogs 218 and 221).
void FillControllerCombo(QComboBox* combo);
int ReadControllerChoice();
void WriteControllerChoice(int choice);
void EditProjectStrategy(CProgetto& project, QWidget* parent);
void EditProjectPathSettings(CProgetto& project, QWidget* parent);
