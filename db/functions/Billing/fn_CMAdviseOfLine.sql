-- The credit-memo advice (its CMAdviseID) that credits a paid cash-assessment line, or NULL while the line
-- is open for one; only advices whose number begins with the prefix count. An advice names the line it
-- credits (AssessmentTransNum). Advices written without that name belong to no one line: within the
-- receipt's valid lines of the same department and item that no advice names, they are counted, never
-- matched by order. While they are fewer than those lines, each of the lines is still open (the credits
-- still due are the difference); once they are as many, each of the lines is credited, shown with the
-- newest of them. The receipt's lines are found by its number (+ keeps the department's index out).
CREATE FUNCTION Billing..fn_CMAdviseOfLine (@TransNum int, @CMPrefix varchar(5)) RETURNS int AS
SELECT coalesce(
           (SELECT MAX(c.CMAdviseID) FROM Billing..tbCMAdvise c
             WHERE c.AssessmentTransNum = a.TransNum AND c.CMNum LIKE TRIM(@CMPrefix) || '%'),
           (SELECT MAX(c.CMAdviseID) FROM Billing..tbCMAdvise c
             WHERE c.AssessmentTransNum IS NULL AND c.ORNumber = a.ORNumber AND c.RevenueID = a.RevenueID
               AND c.ItemID = a.ItemID AND c.CMNum LIKE TRIM(@CMPrefix) || '%'
            HAVING COUNT(*) >= (SELECT COUNT(*) FROM Billing..tbCashAssessment b
                                 WHERE b.ORNumber = a.ORNumber AND +b.RevenueID = a.RevenueID
                                   AND +b.ItemID = a.ItemID AND coalesce(b.RecordStatus, '1') = '1'
                                   AND NOT EXISTS (SELECT 1 FROM Billing..tbCMAdvise l
                                                    WHERE l.AssessmentTransNum = b.TransNum
                                                      AND l.CMNum LIKE TRIM(@CMPrefix) || '%'))))
  FROM Billing..tbCashAssessment a
 WHERE a.TransNum = @TransNum;
