#pragma once

namespace kx {

class T_Vypocet;
class tCestyPage;

// The escape-route inputs and rules of each family, added to the common route page.
void PridejCesty02(T_Vypocet& editor, tCestyPage& page);
void PridejCesty04(T_Vypocet& editor, tCestyPage& page);

} // namespace kx
