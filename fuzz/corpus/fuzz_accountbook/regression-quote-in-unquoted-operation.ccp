"Carnet de comptes Velmora"ò
1
"03/01/2005"
"Sal 0"
;"1500"
"05/01/2005
"- 450,5"
"1049,NOI_MARK%50,5"

"190225,"
