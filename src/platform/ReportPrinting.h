#pragma once

class QPrinter;
class ReportPageStore;

// Prints the stored pages on the printer as it is set up: its page range (all when none is
// set), its number of copies (made here when the printer cannot make them itself, collated)
// and its orientation. Each page is laid out for its paper and drawn at that size from the
// sheet's top left corner, smaller where the printer's sheet is smaller. The job is named after
// the store's title. False when the printer could not be opened.
bool PrintReportPages(const ReportPageStore &store, QPrinter &printer);
