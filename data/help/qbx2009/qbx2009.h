/* Help context numbers of the spreadsheet program. */
#define IDH_SPREADSHEET      58
