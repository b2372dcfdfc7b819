#ifndef PF_PRNEXPORT_SELECTION_SCREEN_H_
#define PF_PRNEXPORT_SELECTION_SCREEN_H_

namespace pf::prnexport {

struct ProgramState;

// The selection screen: shows state.screenFile, reads the stock and bond
// positions into state.symbolList and lets the user move a highlight over
// the paged grid with the arrow and page keys (or the capital letters K,
// M, H, P, Q and I); a key that cannot be obeyed beeps. Returns
// on Enter with the choice in state.selectedIndex (1 is "**ALL**"). Esc,
// or a portfolio without stock and bond positions (after the message
// "No STOCK/BOND positions in portfolio." and a key), goes on in
// exitPath; so does a read of PORT.DAT that fails with any other status
// than end of file, after "ERROR on GET NEXT for PORT.DAT, RC = " (or GET
// GREATER for the first read) and the status, and a key: a list cut
// short is never shown as the portfolio.
void selectSymbol(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_SELECTION_SCREEN_H_
