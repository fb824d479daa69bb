"Carnet de comptes Velmora"
2
"03/01/2005"
"Salaire"
"+ 1500"
"1500"
"05/01/2005"
"Loyer %QUOTATION_MARK%janvier%QUOTATION_MARK%"QUOTATION_MARK%janvier%QUOTATION_MARK%"
"- 450,5 20,25"
"1029,25¢
